#include "devscreens/AchievementPage.h"

#include <cstdlib>
#include <cstring>

#include "data/tbStringTable.h"
#include "devscreens/AchievementRow.h"
#include "framework/AchievementDefines.h"
#include "framework/DialogueManager.h"
#include "framework/DialogueSpeaker.h"
#include "framework/Game.h"
#include "menus/MenuVScrollBar.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "text/tbTextFormatter.h"
#include "world/tbEnv.h"

namespace {

constexpr const char* kAchievementPageFont = "fonts/pressStart_8.fnt";
constexpr uint32 kAchievementPageTitleAlign = 12;
constexpr f32 kLeftOut = -55.2f;
constexpr f32 kRightOut = 20.0f;
constexpr f32 kTopOut = 20.64f;
constexpr f32 kBottomOut = -4.96f;
constexpr f32 kEnterAbove = 23.88f;
constexpr f32 kEnterBelow = -8.2f;
constexpr tbVector3 kBarAt(-17.6f, 4.8f, 0.0f);
constexpr tbVector3 kBarHidden(-33.6f, 4.8f, 1000.0f);
constexpr f32 kBarScale = 8.0f;
// Speaker entries of the heroes, by kind.
constexpr int32 kHeroSpeakers[] = {0, 3, 4, 5};

const char* SpeakerName(int32 speaker) {
    const DialogueSpeaker* entry = DialogueManager::GetInstance().GetSpeaker(speaker);
    return entry && entry->displayName ? entry->displayName : "";
}

/// The colour a text opens with, when it opens with a colour span.
bool LeadingColour(const char* text, uint32* colour) {
    if (std::strncmp(text, "<f c=0x", 7) == 0) {
        *colour = 0xff000000u | uint32(std::strtoul(text + 7, nullptr, 16) & 0xffffffu);
        return true;
    }
    if (std::strncmp(text, "<f cn=", 6) == 0) {
        const char* end = std::strchr(text + 6, '>');
        return end && tbTextFormatter::FindNamedColor(text + 6, int32(end - text - 6), colour);
    }
    return false;
}

}  // namespace

f32 AchievementPage::GetFirstRowY() {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    if (language == 5) return 7.22f;
    if (language >= 9 && language <= 11) return 7.42f;
    return 7.52f;
}

AchievementPage::AchievementPage(tbEnv* env, const tbStringTable& strings, const Def& def)
    : tbActor(env, nullptr), m_state(this), m_kind(def.kind), m_scroll(def.scroll),
      m_rowsPerPage(def.rowsPerPage < kMaxRows ? def.rowsPerPage : kMaxRows), m_first(kRowX, GetFirstRowY(), 0.0f) {
    AddComponent(&m_state, false);
    int32 seen = 0;
    for (int32 i = 0; i < AchievementDefines::kAchievementCount && m_rowCount < m_rowsPerPage; ++i) {
        if (int32(AchievementDefines::kAchievementTable[i].kind) != def.kind) continue;
        if (seen++ < def.scroll * m_rowsPerPage) continue;
        AchievementRow* row = new AchievementRow(env, strings, i);
        AddChild(row);
        m_rows[m_rowCount++] = row;
    }

    m_scrollBar = new MenuVScrollBar(env, &passScreenOverlay, kBarScale);
    AddChild(m_scrollBar);
    if (def.screens > 1) {
        m_barOffset = kBarAt - m_first;
        m_scrollBar->SetScrollFraction(f32(def.scroll) / f32(def.screens - 1));
    } else {
        m_barOffset = kBarHidden - m_first;
    }

    const char* title = def.kind == int32(kBattleKind)
                            ? strings.GetString("battle_achivement_title")
                            : SpeakerName(kHeroSpeakers[def.kind >= 1 && def.kind <= 3 ? def.kind : 0]);
    m_title = new tbTextComponent();
    m_title->Init(tbTextDef(&passScreenOverlay, kAchievementPageFont)
                      .Content(title ? title : "")
                      .Align(kAchievementPageTitleAlign));
    m_title->SetDepth(-1.0f);
    // Whole pixels and unfiltered glyphs keep the heading crisp once the page has come to rest.
    m_title->GetRenderObject().SetPixelSnap(true);
    m_titleOffset = tbVector3(0.0f, Game::IsCjkLanguage() ? 8.16f : 8.32f, -2.0f) - m_first;
    AddComponent(m_title, true);
    if (def.kind == int32(kBattleKind))
        m_accent = 0xff0000ffu;
    else if (!title || !LeadingColour(title, &m_accent))
        m_accent = 0xffffffffu;

    Place();
    m_state.SetState(def.transition, true);
}

AchievementPage::~AchievementPage() = default;

f32 AchievementPage::Step() const { return m_rowsPerPage >= 4 ? 4.0f : 5.0f; }

void AchievementPage::SetScrollIndex(f32 fraction) { m_scrollBar->SetScrollFraction(fraction); }

void AchievementPage::Place() {
    for (int32 i = 0; i < m_rowCount; ++i)
        m_rows[i]->GetTransform().SetPosition(m_first - tbVector3(0.0f, f32(i) * Step(), 0.0f));
    // The heading and the scroll bar go along with a sideways slide only: a page scrolled up or
    // down keeps them where they stand at rest, so they neither leave the screen with the old
    // page nor come in with the new one.
    const tbVector3 rest(m_first.x, GetFirstRowY(), m_first.z);
    m_title->SetPosition(rest + m_titleOffset);
    m_scrollBar->GetTransform().SetPosition(rest + m_barOffset);
}

void AchievementPage::ShowRows(bool horizontal) {
    for (int32 i = 0; i < m_rowCount; ++i) {
        const tbVector3& at = m_rows[i]->GetTransform().GetPosition();
        m_rows[i]->SetVisible(horizontal ? (at.x >= -50.0f && at.x <= 20.0f) : (at.y >= -8.8f && at.y <= 8.4f));
    }
}

void AchievementPage::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Retired:
            for (int32 i = 0; i < m_rowCount; ++i) m_rows[i]->SetVisible(false);
            m_title->SetVisible(false);
            m_scrollBar->SetVisible(false);
            Destroy();
            break;
        case kState_InFromLeft: m_first.x = kLeftOut; break;
        case kState_InFromRight: m_first.x = kRightOut; break;
        case kState_InFromAbove: m_first.y = kEnterAbove; break;
        case kState_InFromBelow: m_first.y = kEnterBelow; break;
        default: break;
    }
    Place();
}

void AchievementPage::UpdateState() {
    const f32 move = kSpeed * m_dt;
    const f32 y0 = GetFirstRowY();
    bool horizontal = true;
    switch (m_state.GetState()) {
        case kState_Shown:
            for (int32 i = 0; i < m_rowCount; ++i) m_rows[i]->SetVisible(true);
            return;
        case kState_Retired: return;
        case kState_OutLeft:
            m_first.x -= move;
            if (m_first.x < kLeftOut) m_state.SetState(kState_Retired);
            break;
        case kState_OutRight:
            m_first.x += move;
            if (m_first.x > kRightOut) m_state.SetState(kState_Retired);
            break;
        case kState_InFromLeft:
            m_first.x += move;
            if (m_first.x > kRowX) {
                m_first.x = kRowX;
                m_state.SetState(kState_Shown);
            }
            break;
        case kState_InFromRight:
            m_first.x -= move;
            if (m_first.x < kRowX) {
                m_first.x = kRowX;
                m_state.SetState(kState_Shown);
            }
            break;
        case kState_OutUp:
        case kState_OutDown:
        case kState_InFromAbove:
        case kState_InFromBelow: {
            horizontal = false;
            const int32 state = m_state.GetState();
            const bool up = state == kState_OutUp || state == kState_InFromBelow;
            m_first.y += up ? move : -move;
            if (state == kState_OutUp && m_first.y > kTopOut) m_state.SetState(kState_Retired);
            if (state == kState_OutDown && m_first.y < kBottomOut) m_state.SetState(kState_Retired);
            if ((state == kState_InFromAbove && m_first.y < y0) || (state == kState_InFromBelow && m_first.y > y0)) {
                m_first.y = y0;
                m_state.SetState(kState_Shown);
            }
            break;
        }
        default: return;
    }
    Place();
    ShowRows(horizontal);
}

void AchievementPage::Update(float dt) {
    m_dt = dt;
    tbActor::Update(dt);
}
