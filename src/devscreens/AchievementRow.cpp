#include "devscreens/AchievementRow.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "data/tbStringTable.h"
#include "framework/AchievementDefines.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kAchievementRowFont = "fonts/pressStart_8.fnt";
constexpr int32 kJapaneseIconAchievement = 24;
constexpr uint32 kNameAlign = 17;
constexpr uint32 kDescriptionAlign = 81;

bool AchievementRowOneOf(int32 language, std::initializer_list<int32> list) {
    for (int32 l : list)
        if (l == language) return true;
    return false;
}

const char* Text(const tbStringTable& strings, const char* format, int32 number) {
    char key[64];
    std::snprintf(key, sizeof(key), format, number);
    const char* text = strings.IsLoaded() ? strings.GetString(key) : nullptr;
    return text ? text : "";
}

}  // namespace

AchievementRow::AchievementRow(tbEnv* env, const tbStringTable& strings, int32 index)
    : tbActor(env, nullptr), m_index(index) {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const bool unlocked = AchievementDefines::IsUnlocked(index);
    const AchievementDef& def = AchievementDefines::kAchievementTable[index];
    const bool cjk = AchievementRowOneOf(language, {9, 10, 11});

    m_icon = new tbAnimComponent(&passScreenOverlay);
    m_icon->SetAnimResource(def.iconBundle);
    const char* sequence = unlocked ? def.iconSequence : "empty";
    if (unlocked && index == kJapaneseIconAchievement && AchievementRowOneOf(language, {5, 6})) sequence = "JPN";
    m_icon->PlaySequence(sequence, -1, 0.0f, true);
    m_icon->SetFrame(int32(def.iconFrame));
    m_icon->SetOffset(tbVector3(-0.6f, -1.275f, 0.0f));
    m_icon->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    AddComponent(m_icon, true);

    m_name = new tbTextComponent();
    m_name->Init(tbTextDef(&passScreenOverlay, kAchievementRowFont)
                     .Content(Text(strings, "achievement_name_%i", index + 1))
                     .Colour(unlocked ? kNameUnlocked : kNameLocked)
                     .Align(kNameAlign));
    // The row's texts stand on whole pixels with unfiltered glyphs, as the menus' texts do.
    m_name->GetRenderObject().SetPixelSnap(true);
    m_name->SetOffset(tbVector3(1.6f, 0.0f, 0.0f));
    m_name->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    AddComponent(m_name, true);

    m_description = new tbTextComponent();
    m_description->Init(tbTextDef(&passScreenOverlay, kAchievementRowFont)
                            .Content(Text(strings, "achievement_description_%i", index + 1))
                            .Colour(unlocked ? kTextUnlocked : kTextLocked)
                            .Box(true, 40.0f * (cjk ? 0.82f : 0.8f), 0.0f)
                            .Align(kDescriptionAlign));
    tbVector3 descriptionAt(1.6f, AchievementRowOneOf(language, {5, 9, 10, 11}) ? -1.3f : -0.95f, 0.0f);
    if (cjk) descriptionAt.y -= 0.1f;
    m_description->SetSpacing(AchievementRowOneOf(language, {5, 9})     ? 0.1f
                              : AchievementRowOneOf(language, {10, 11}) ? 0.0f
                                                                        : 0.2f);
    m_description->GetRenderObject().SetPixelSnap(true);
    m_description->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    AddComponent(m_description, true);
    if (language == 5) {
        m_description->Update(0.0f);
        if (m_description->GetLineCount() == 2) {
            descriptionAt.y += 0.6f;
            m_name->SetOffset(tbVector3(1.6f, 0.6f, 0.0f));
        }
    }
    m_description->SetOffset(descriptionAt);
    m_icon->SetVisible(false);
    m_name->SetVisible(false);
    m_description->SetVisible(false);
}

void AchievementRow::SetVisible(bool visible) {
    m_visible = visible;
    m_icon->SetVisible(visible);
    m_name->SetVisible(visible);
    m_description->SetVisible(visible);
}
