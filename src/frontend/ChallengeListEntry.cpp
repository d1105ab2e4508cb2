#include "frontend/ChallengeListEntry.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "data/tbStringTable.h"
#include "framework/MenuAnim.h"
#include "framework/SaveData.h"
#include "framework/TiledRectAnim.h"
#include "math/tbVector3.h"
#include "minigames/ChallengeTable.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kChallengeEntryFont = "fonts/pressStart_8.fnt";
constexpr int32 kChallengeEntryFrameType = 2;
constexpr int32 kChallengeEntryFrameWidth = 20;
constexpr int32 kChallengeEntryFrameHeight = 2;
constexpr f32 kChallengeEntryTextBox = 25.6f;
constexpr f32 kChallengeEntryLockedKeep = 0.6f;
constexpr f32 kChallengeEntryFrameBehind = 1.0f;
// A text's box is centred on its place, and the frame starts at the entry's place with a
// border tile 1.6 wide: the name's box is moved right by half its width so that the name
// starts just inside that border instead of running off the left of the screen.
constexpr f32 kChallengeEntryTextStart = 2.0f;
constexpr f32 kChallengeEntryTextY = -1.28f;

const char* ChallengeEntryText(const tbStringTable& strings, const char* key) {
    const char* text = strings.IsLoaded() ? strings.GetString(key) : nullptr;
    return text ? text : key;
}

}  // namespace

uint32 ChallengeListEntry::Dim(uint32 colour, f32 keep) {
    const auto channel = [&](int32 shift) { return uint32(f32((colour >> shift) & 0xFFu) * keep) << shift; };
    return (colour & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

ChallengeListEntry::ChallengeListEntry(tbEnv* screen, const tbStringTable& strings, int32 row,
                                       const tbVector3& position, bool locked, int32 number)
    : tbActor(screen, nullptr), m_row(row), m_locked(locked) {
    const ChallengeEntry* entry = ChallengeTable::GetEntry(row);
    m_cleared = entry && SaveData::IsChallengeCleared(entry->campaign, entry->clearBit);
    SetPosition(position);
    const uint32 follow = tbTransformFollowerComponent::kFollow_Position;

    m_medal = new tbAnimComponent(&passScreenOverlay);
    if (MenuAnim::Load(m_medal, kMedalBundle)) m_medal->PlaySequence("medal", -1, 0.0f, true);
    m_medal->SetFrame(m_cleared ? 1 : 0);
    m_medal->SetFollowTarget(&GetTransform(), follow);
    m_medal->SetOffset(tbVector3(27.0f, -1.225f, 0.0f));
    AddComponent(m_medal, true);

    char name[128];
    if (locked || !entry) {
        std::snprintf(name, sizeof(name), "%s", ChallengeEntryText(strings, "title_unknown"));
    } else if (entry->kind == -1) {
        std::snprintf(name, sizeof(name), "%s", ChallengeEntryText(strings, entry->nameKey));
    } else {
        std::snprintf(name, sizeof(name), "%i - %s", number, ChallengeEntryText(strings, entry->nameKey));
    }
    m_colour = locked ? kLockedColour : kWhite;
    m_text = new tbTextComponent();
    m_text->Init(tbTextDef(&passScreenOverlay, kChallengeEntryFont)
                     .Content(name)
                     .Colour(kWhite)
                     .Box(true, kChallengeEntryTextBox, 0.0f));
    m_text->SetSpacing(0.2f);
    m_text->SetColor(m_colour);
    m_text->SetFollowTarget(&GetTransform(), follow);
    m_text->SetOffset(tbVector3(kChallengeEntryTextStart + kChallengeEntryTextBox * 0.5f, kChallengeEntryTextY, 0.0f));
    AddComponent(m_text, true);

    m_frame = new TiledRectAnim(kChallengeEntryFrameType);
    m_frame->SetRenderList(&passScreenOverlay);
    m_frame->SetSize(kChallengeEntryFrameWidth, kChallengeEntryFrameHeight, true);
    m_frame->SetFollowTransform(&GetTransform(), follow);
    // Just behind the name and the medal, which share the entry's depth.
    m_frame->SetPosition(0.0f, 0.0f, kChallengeEntryFrameBehind);
    m_frame->GetRenderObject().m_tint = m_colour;
    AddComponent(m_frame, true);
}

void ChallengeListEntry::SetHighlight(uint32 colour, bool on) {
    if (on) {
        m_colour = m_locked ? Dim(colour, kChallengeEntryLockedKeep) : colour;
    } else {
        m_colour = m_locked ? kLockedColour : kWhite;
    }
    m_text->SetColor(m_colour);
    m_frame->GetRenderObject().m_tint = m_colour;
    const bool gold = m_medal->IsPlaying("gold");
    if (!(m_medal->GetFrame() == 0 && gold)) m_medal->GetRenderObject().m_tint = m_colour;
}

void ChallengeListEntry::PlayGold() {
    m_cleared = true;
    m_medal->PlaySequence("gold", 1, 1.0f, true);
}

void ChallengeListEntry::Show(bool shown) {
    m_shown = shown;
    m_medal->SetVisible(shown);
    m_text->SetVisible(shown);
    m_frame->SetVisible(shown);
}
