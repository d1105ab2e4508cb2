#include "menus/GameDataDisplay.h"

#include <cmath>
#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileReader.h"
#include "data/tbStringTableFormat.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"

namespace {

constexpr const char* kGameDataDisplayStrings = "loctext/menus.stb";
constexpr const char* kGameDataDisplayFont = "fonts/pressStart_8.fnt";
constexpr uint32 kCaptionColour = 0xFFFCC038u;
constexpr f32 kGameDataDisplayDepth = 3.0f;
constexpr int32 kGameDataDisplayGerman = 3;
constexpr int32 kMaxEach = 30;

void InitText(tbTextComponent& text, const char* string, uint32 colour, const tbVector3& at) {
    text.Init(tbTextDef(&passMenu, kGameDataDisplayFont).Content(string).Colour(colour));
    text.SetPosition(at);
    text.SetDepth(kGameDataDisplayDepth);
    text.SetVisible(true);
}

}  // namespace

GameDataDisplay::GameDataDisplay(const tbVector3& position) {
    if ((tbStringTableFormat::GetCache().Find(kGameDataDisplayStrings) ||
         tbFileReader::IsAvailable(kGameDataDisplayStrings)))
        m_strings.Load(kGameDataDisplayStrings, tbPlatform::GetInstance().GetLanguage());
    InitText(m_caption, "", kCaptionColour, position + tbVector3(2.0f, 0.0f, 0.0f));
    AddComponent(&m_caption, false);
    m_clock = new tbAnimComponent(&passMenu);
    m_clock->SetAnimResource(kClockBundle);
    m_clock->PlaySequence(kClockSequence, -1, 1.0f);
    m_clock->SetPosition(position + tbVector3(0.5f, -2.2f, 0.0f));
    AddComponent(m_clock, true);
    InitText(m_time, "2:25", kWhite, position + tbVector3(2.0f, -1.2f, 0.0f));
    AddComponent(&m_time, false);
    const f32 featsX = tbPlatform::GetInstance().GetLanguage() == kGameDataDisplayGerman ? 0.0f : 2.0f;
    InitText(m_feats, "Feats: 0", kWhite, position + tbVector3(featsX, -2.4f, 0.0f));
    AddComponent(&m_feats, false);
}

GameDataDisplay::~GameDataDisplay() {
    RemoveComponent(&m_caption);
    RemoveComponent(&m_time);
    RemoveComponent(&m_feats);
    m_strings.Release();
}

void GameDataDisplay::FormatTime(f32 playSeconds, char* out, size_t size) {
    // A damaged or foreign save can hold any float here.
    const f64 seconds = std::isfinite(playSeconds) && playSeconds > 0.0f ? f64(playSeconds) : 0.0;
    f64 hours = std::trunc(seconds / 3600.0);
    if (hours > kMaxHours) hours = kMaxHours;
    const int32 minutes = int32(std::fmod(std::trunc(seconds / 60.0), 60.0));
    const int32 secs = int32(std::trunc(std::fmod(seconds, 60.0)));
    std::snprintf(out, size, "%i:%02i:%02i", int32(hours), minutes, secs);
}

void GameDataDisplay::SetData(f32 playSeconds, uint32 featCount) {
    char time[32];
    FormatTime(playSeconds, time, sizeof(time));
    m_time.SetText(time);
    const char* label = m_strings.IsLoaded() ? m_strings.GetString("gen_achievements") : nullptr;
    m_feats.SetTextF("%s: %u", label ? label : "gen_achievements", featCount > kMaxFeats ? kMaxFeats : featCount);
    SetVisible(true);
}

void GameDataDisplay::SetVisible(bool visible) {
    tbComponent* anims[kMaxEach];
    const int32 animCount = FindComponents(kMaxEach, anims, tbAnimComponent::GetStaticTypeId());
    for (int32 i = 0; i < animCount; ++i) static_cast<tbAnimComponent*>(anims[i])->SetVisible(visible);
    tbComponent* texts[kMaxEach];
    const int32 textCount = FindComponents(kMaxEach, texts, tbTextComponent::GetStaticTypeId());
    for (int32 i = 0; i < textCount; ++i) static_cast<tbTextComponent*>(texts[i])->SetVisible(visible);
}

void GameDataDisplay::SetCaption(const char* text) { m_caption.SetText(text ? text : ""); }

void GameDataDisplay::ShowCaption() { m_caption.SetVisible(true); }
