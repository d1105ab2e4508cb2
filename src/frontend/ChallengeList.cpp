#include "frontend/ChallengeList.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "data/tbStringTable.h"
#include "effects/SparkleEffect.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/DialogueSpeaker.h"
#include "framework/GameStateTable.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/SaveRecord.h"
#include "frontend/ChallengeListEntry.h"
#include "frontend/ChallengePrompt.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "menus/MenuVScrollBar.h"
#include "minigames/ChallengeManager.h"
#include "minigames/ChallengeTable.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundManager.h"
#include "text/tbTextComponent.h"
#include "text/tbTextFormatter.h"

namespace {

constexpr const char* kChallengeListFont = "fonts/pressStart_8.fnt";
constexpr uint32 kChallengeListHeaderAlign = 12;
constexpr int32 kChallengeListSpeakers[] = {0, 3, 4, 5};
constexpr int32 kChallengeListSound_Refuse = 253;
constexpr int32 kChallengeListSound_Move = 72;
constexpr int32 kChallengeListSound_Medal = 163;
constexpr int32 kChallengeListSound_Gold = 384;
constexpr int32 kChallengeListLightPriority = 5;
constexpr f32 kChallengeListScrollTime = 0.1f;
constexpr f32 kChallengeListMedalTime = 2.0f;
constexpr uint32 kChallengeListMedalCurve = 16;

int32 s_challengeListSelected[ChallengeList::kCampaignSlots] = {};
int32 s_challengeListTop[ChallengeList::kCampaignSlots] = {};

int32 ChallengeListSlot(int32 campaign) {
    return campaign >= 0 && campaign < ChallengeList::kCampaignSlots ? campaign : 0;
}

/// The colour a header text opens with, when it opens with a colour span.
bool ChallengeListLeadingColour(const char* text, uint32* colour) {
    if (!text) return false;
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

bool ChallengeListLocked(int32 state) {
    const uint64 unlocked = g_saveRecord.uChallengeUnlocked;
    if (state == GAMESTATE_CHALLENGE_CARDIAZVK) return (unlocked & kChallengeUnlock_Zova) == 0;
    if (state >= GAMESTATE_CHALLENGE_BR_VELL && state <= GAMESTATE_CHALLENGE_BR_VELL + 2)
        return (unlocked & kChallengeUnlock_Gorvin) == 0;
    return false;
}

}  // namespace

int32 ChallengeList::GetSelectedRow(int32 campaign) { return s_challengeListSelected[ChallengeListSlot(campaign)]; }
int32 ChallengeList::GetTopRow(int32 campaign) { return s_challengeListTop[ChallengeListSlot(campaign)]; }
void ChallengeList::SetSelection(int32 campaign, int32 selected, int32 top) {
    s_challengeListSelected[ChallengeListSlot(campaign)] = selected;
    s_challengeListTop[ChallengeListSlot(campaign)] = top;
}
void ChallengeList::ResetSelection() {
    for (int32 i = 0; i < kCampaignSlots; ++i) s_challengeListSelected[i] = s_challengeListTop[i] = 0;
}

ChallengeList::ChallengeList(tbEnv* screen, int32 tab, int32 campaign, const tbStringTable& strings, int32 enterState)
    : tbActor(screen, nullptr), m_state(this), m_tab(tab), m_campaign(campaign) {
    AddComponent(&m_sound, false);
    AddComponent(&m_state, false);
    const int32 slot = ChallengeListSlot(campaign);
    for (int32 i = 0; i < ChallengeTable::GetCount() && m_entryCount < kMaxEntries; ++i) {
        const ChallengeEntry* row = ChallengeTable::GetEntry(i);
        if (row->campaign != campaign) continue;
        const bool locked = ChallengeListLocked(row->state);
        const tbVector3 at(kEntryX, 6.0f + f32(s_challengeListTop[slot] - m_entryCount) * kRowSpacing, 0.0f);
        auto* entry = new ChallengeListEntry(screen, strings, i, at, locked, m_entryCount + 1);
        AddChild(entry);
        if (entry->IsCleared()) ++m_clearedCount;
        m_entries[m_entryCount++] = entry;
    }
    // A kept row past this visit's entries (a smaller table, a damaged selection) is clamped.
    int32& selected = s_challengeListSelected[slot];
    int32& top = s_challengeListTop[slot];
    // A new clear's medal plays on its own row: a challenge not picked from this list (entered
    // from a hub's room) leaves another row selected.
    for (int32 i = 0; i < m_entryCount; ++i) {
        if (g_newChallengeClear >= 0 && m_entries[i]->GetRow() == g_newChallengeClear) selected = i;
    }
    if (selected >= m_entryCount) selected = m_entryCount > 0 ? m_entryCount - 1 : 0;
    if (selected < 0) selected = 0;
    if (top > selected) top = selected;
    if (top < selected - (kRowsInView - 1)) top = selected - (kRowsInView - 1);
    if (top < 0) top = 0;
    for (int32 i = 0; i < m_entryCount; ++i)
        m_entries[i]->SetPosition(tbVector3(kEntryX, 6.0f + f32(top - i) * kRowSpacing, 0.0f));

    const tbVector3 first(kEntryX, 6.0f, 0.0f);
    m_scrollBar = new MenuVScrollBar(screen, &passScreenOverlay, 9.0f);
    AddChild(m_scrollBar);
    m_barOffset = tbVector3(16.8f, 4.96f, 0.0f) - first;
    m_scrollBar->GetTransform().SetPosition(first + m_barOffset);

    const DialogueSpeaker* speaker =
        DialogueManager::GetInstance().GetSpeaker(kChallengeListSpeakers[campaign >= 0 && campaign < 4 ? campaign : 0]);
    const char* title = speaker && speaker->displayName ? speaker->displayName : "";
    m_header = new tbTextComponent();
    m_header->Init(tbTextDef(&passScreenOverlay, kChallengeListFont)
                       .Content(title)
                       .Colour(kWhite)
                       .Align(kChallengeListHeaderAlign));
    m_header->SetDepth(-1.0f);
    m_headerOffset = tbVector3(0.0f, 7.6f, -3.0f) - first;
    m_header->SetPosition(first + m_headerOffset);
    AddComponent(m_header, true);
    if (!ChallengeListLeadingColour(title, &m_highlight)) m_highlight = 0xFF0000FFu;

    if (m_entryCount > 0) {
        // A new clear outside the table is dropped by the screen: it plays nothing.
        if (g_newChallengeClear >= 0 && g_newChallengeClear < ChallengeTable::GetCount()) {
            m_entries[selected]->GetMedal()->SetFrame(0);
            enterState = kState_NewClear;
        } else {
            m_entries[selected]->SetHighlight(m_highlight, true);
        }
    }
    UpdateScrollBar();
    m_state.SetState(enterState, true);
}

ChallengeList::~ChallengeList() {
    if (m_prompt) {
        RemoveComponent(m_prompt);
        delete m_prompt;
    }
    m_sound.StopAll(false);
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

void ChallengeList::PlaySound(int32 event) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised() && sound.GetSceneCount() > MenuSound::kScene_Interface)
        MenuSound::Play(m_sound, event, MenuSound::kScene_Interface);
}

bool ChallengeList::IsBusy() const { return m_prompt != nullptr || m_state.GetState() >= kState_LeaveLeft; }

void ChallengeList::Update(float dt) {
    if (m_prompt && m_prompt->IsFinished()) {
        RemoveComponent(m_prompt);
        delete m_prompt;
        m_prompt = nullptr;
    }
    tbActor::Update(dt);
}

void ChallengeList::UpdateScrollBar() {
    const int32 top = s_challengeListTop[ChallengeListSlot(m_campaign)];
    const int32 span = m_entryCount - kRowsInView > 1 ? m_entryCount - kRowsInView : 1;
    m_scrollBar->SetScrollFraction(f32(top) / f32(span));
}

void ChallengeList::MoveAll(f32 dx, f32 dy) {
    const tbVector3 d(dx, dy, 0.0f);
    for (int32 i = 0; i < m_entryCount; ++i) m_entries[i]->SetPosition(m_entries[i]->GetLocalPosition() + d);
    m_scrollBar->GetTransform().SetPosition(m_scrollBar->GetTransform().GetPosition() + tbVector3(dx, 0.0f, 0.0f));
    m_header->SetPosition(m_header->GetPosition() + tbVector3(dx, 0.0f, 0.0f));
}

void ChallengeList::ShowRowsInView() {
    const int32 top = s_challengeListTop[ChallengeListSlot(m_campaign)];
    for (int32 i = 0; i < m_entryCount; ++i) m_entries[i]->Show(i >= top - 1 && i <= top + 5);
}

void ChallengeList::StartScroll() {
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.m_value = m_tween.m_previousValue = 0.0f;
    m_tween.Start(kTweenCurve_Linear, kChallengeListScrollTime);
    for (int32 i = 0; i < m_entryCount; ++i) m_entries[i]->Show(true);
    UpdateScrollBar();
}

void ChallengeList::OnEnterState() {
    const int32 slot = ChallengeListSlot(m_campaign);
    switch (m_state.GetState()) {
        case kState_Idle: ShowRowsInView(); break;
        case kState_Gone:
            for (int32 i = 0; i < m_entryCount; ++i) m_entries[i]->Show(false);
            SetFlag(kFlag_DestroyPending);
            break;
        case kState_LeaveLeft:
        case kState_LeaveRight:
            for (int32 i = 0; i < m_entryCount; ++i) m_entries[i]->Show(true);
            break;
        case kState_EnterFromLeft:
        case kState_EnterFromRight: {
            const f32 x = m_state.GetState() == kState_EnterFromLeft ? kLeftOut : kRightOut;
            MoveAll(x - kEntryX, 0.0f);
            for (int32 i = 0; i < m_entryCount; ++i) m_entries[i]->Show(true);
            break;
        }
        case kState_ScrollDown:
            ++s_challengeListTop[slot];
            StartScroll();
            break;
        case kState_ScrollUp:
            --s_challengeListTop[slot];
            StartScroll();
            break;
        case kState_NewClear: {
            for (int32 i = 0; i < m_entryCount; ++i) m_entries[i]->Show(true);
            m_tween.m_begin = 0.0f;
            m_tween.m_change = 1.0f;
            m_tween.Start(kChallengeListMedalCurve, kChallengeListMedalTime);
            tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
            m_savedLight = pad ? pad->GetLightColor() : ControllerLight::GetDefaultColor();
            for (int32 i = 0; i < kSparkles; ++i) {
                if (!m_sparkles[i]) {
                    m_sparkles[i] = new tbAnimComponent(&passScreenOverlay);
                    if (MenuAnim::Load(m_sparkles[i], ChallengeListEntry::kMedalBundle))
                        m_sparkles[i]->PlaySequence("gold", -1, 1.0f, true);
                    AddComponent(m_sparkles[i], true);
                }
                m_sparkles[i]->SetVisible(true);
            }
            UpdateSparkles(0.0f);
            break;
        }
        default: break;
    }
}

void ChallengeList::UpdateSparkles(f32 t) {
    if (m_entryCount == 0) return;
    const ChallengeListEntry* entry = m_entries[s_challengeListSelected[ChallengeListSlot(m_campaign)]];
    const tbVector3 medal = entry->GetLocalPosition() + tbVector3(27.0f, -1.225f, 0.0f);
    const f32 r = t <= 1.0f ? t : 2.0f - t;
    for (int32 i = 0; i < kSparkles; ++i) {
        if (!m_sparkles[i]) continue;
        const f32 angle = kTwoPi * (f32(i) / f32(kSparkles) + 8.0f * t);
        m_sparkles[i]->SetPosition(medal + tbVector3(8.0f * r * std::cos(angle), 8.0f * r * std::sin(angle), -20.0f));
    }
}

void ChallengeList::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const int32 slot = ChallengeListSlot(m_campaign);
    switch (m_state.GetState()) {
        case kState_LeaveLeft:
            MoveAll(-kSlideSpeed * dt, 0.0f);
            if (m_entryCount == 0 || m_entries[0]->GetLocalPosition().x < kLeftOut) m_state.SetState(kState_Gone);
            break;
        case kState_LeaveRight:
            MoveAll(kSlideSpeed * dt, 0.0f);
            if (m_entryCount == 0 || m_entries[0]->GetLocalPosition().x > kRightOut) m_state.SetState(kState_Gone);
            break;
        case kState_EnterFromLeft:
        case kState_EnterFromRight: {
            const f32 sign = m_state.GetState() == kState_EnterFromLeft ? 1.0f : -1.0f;
            MoveAll(sign * kSlideSpeed * dt, 0.0f);
            const f32 x = m_entryCount > 0 ? m_entries[0]->GetLocalPosition().x : kEntryX;
            if (m_entryCount == 0 || (sign > 0.0f ? x >= kEntryX : x <= kEntryX)) {
                MoveAll(kEntryX - x, 0.0f);
                m_state.SetState(kState_Idle);
            }
            break;
        }
        case kState_ScrollDown:
        case kState_ScrollUp: {
            const f32 before = m_tween.m_value;
            m_tween.Update(dt);
            const f32 step = (m_tween.m_value - before) * kRowSpacing;
            MoveAll(0.0f, m_state.GetState() == kState_ScrollDown ? step : -step);
            if (m_tween.IsDone()) m_state.SetState(kState_Idle);
            break;
        }
        case kState_NewClear: {
            m_tween.Update(dt);
            const f32 t = m_state.GetTimeInState();
            if (m_state.PassedTime(0.2f)) PlaySound(kChallengeListSound_Medal);
            UpdateSparkles(t);
            const f32 fade = Clamp01(1.0f - t / 1.5f);
            ControllerLight::SetColorAll(0xFF0000FFu | (uint32(std::lround(fade * 255.0f)) << 16) | 0xFF00u,
                                         kChallengeListLightPriority);
            if (t >= kChallengeListMedalTime) {
                for (tbAnimComponent* sparkle : m_sparkles)
                    if (sparkle) sparkle->SetVisible(false);
                ChallengeListEntry* entry = m_entries[s_challengeListSelected[slot]];
                const tbVector3 medal = entry->GetLocalPosition() + tbVector3(27.0f, -1.225f, 0.0f);
                AddComponent(new SparkleEffect(GetEnv(), medal, 10, tbVector3(2.0f, 2.0f, 0.0f), -20.0f), true);
                PlaySound(kChallengeListSound_Gold);
                entry->PlayGold();
                entry->SetHighlight(m_highlight, true);
                ControllerLight::SetColorAll(m_savedLight, kChallengeListLightPriority);
                m_state.SetState(kState_Idle);
            }
            break;
        }
        default: break;
    }
}

void ChallengeList::HandleInput(bool up, bool down, bool confirm) {
    const int32 slot = ChallengeListSlot(m_campaign);
    int32& selected = s_challengeListSelected[slot];
    const int32 top = s_challengeListTop[slot];
    if (m_entryCount == 0) return;
    if (confirm) {
        ChallengeListEntry* entry = m_entries[selected];
        if (entry->IsLocked()) {
            PlaySound(kChallengeListSound_Refuse);
        } else {
            m_prompt = new ChallengePrompt(GetEnv(), entry->GetRow(), tbVector3(0.0f, 0.0f, -20.0f));
            AddComponent(m_prompt, false);
        }
        return;
    }
    const int32 old = selected;
    if (up) {
        if (selected - 1 < 0) {
            PlaySound(kChallengeListSound_Refuse);
        } else {
            --selected;
            if (old == top) m_state.SetState(kState_ScrollUp);
        }
    } else if (down) {
        if (selected + 1 >= m_entryCount) {
            PlaySound(kChallengeListSound_Refuse);
        } else {
            ++selected;
            if (selected == top + kRowsInView) m_state.SetState(kState_ScrollDown);
        }
    }
    if (selected != old) {
        m_entries[old]->SetHighlight(m_highlight, false);
        PlaySound(kChallengeListSound_Move);
        m_entries[selected]->SetHighlight(m_highlight, true);
    }
}
