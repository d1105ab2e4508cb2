#include "frontend/BattlePlayerMenu.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/ControllerLight.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/TextFormat.h"
#include "frontend/BattleSetupMenuEnv.h"
#include "frontend/TitleMenuBattle.h"
#include "menus/BindActionTable.h"
#include "input/tbController.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"

int32 BattlePlayerMenu::s_lastLevel = 0;

namespace {

constexpr const char* kBoxTextFont = "fonts/pressStart_8.fnt";
constexpr const char* kBoxDirectionActions[4][2] = {
    {"upMenu", "up"}, {"downMenu", "down"}, {"leftMenu", "left"}, {"rightMenu", "right"}};
enum BoxDirection : int32 { kBoxUp = 0, kBoxDown = 1, kBoxLeft = 2, kBoxRight = 3 };
constexpr int32 kBoxPracticeLevel = 6;
/// Win badge frames by the lowest count each starts at.
constexpr int32 kBoxBadgeSteps[] = {1, 5, 10, 25, 50, 75};

tbTextComponent* BoxMakeText(tbComponentContainer* owner, const tbVector3& at, uint32 align) {
    tbTextComponent* text = new tbTextComponent();
    text->Init(&passMenu, kBoxTextFont, "", kWhite, false, 0.0f, 0.0f, nullptr, align, 1.0f, 1.0f, 1.0f, 0, 0, false, 0);
    text->SetPosition(at);
    owner->AddComponent(text, true);
    return text;
}

}  // namespace

BattlePlayerMenu::BattlePlayerMenu(const tbVector3& position, int32 playerIndex, BattleSetupMenuEnv* screen)
    : m_state(this), m_screen(screen), m_position(position), m_playerIndex(playerIndex) {
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    const BattleSettings::Slot* slot = BattleSettings::GetSlot(playerIndex);
    m_isComputer = slot && slot->computerLevel > 0 && BattleSettings::IsSlotPlaying(playerIndex, true);

    m_position = GetLargePosition();
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    m_frame = MenuAnim::Make(&passMenu, kBoxBundle, GetBoxAnimName("characterBoxTag", language), m_position);
    m_frame->GetRenderObject().m_drawDepth = 10.0f;
    if (!IsBottomRow()) m_frame->SetScale(tbVector3(1.0f, -1.0f, 1.0f));
    if (m_screen) MenuAnim::SetPalette(m_frame, m_screen->GetThemePalette());
    AddComponent(m_frame, true);
    m_deviceIcon = MenuAnim::Make(&passMenu, kSelectBundle, "iconKeyboard", m_position + tbVector3(5.4f, -3.6f, -0.5f));
    m_deviceIcon->SetVisible(false);
    AddComponent(m_deviceIcon, true);
    m_icon = new tbAnimComponent(&passMenu);
    m_icon->SetPosition(m_position + tbVector3(0.0f, IsBottomRow() ? 0.0f : 0.8f, -0.5f));
    m_icon->SetVisible(false);
    AddComponent(m_icon, true);
    m_art = new tbAnimComponent(&passMenu);
    m_art->SetPosition(m_position + tbVector3(0.0f, 0.0f, -0.4f));
    m_art->SetVisible(false);
    AddComponent(m_art, true);
    m_winBadge = MenuAnim::Make(&passMenu, kWinBadgeBundle, "Default", m_position + tbVector3(5.0f, 2.6f, -0.6f));
    m_winBadge->SetSpeed(0.0f);
    m_winBadge->SetVisible(false);
    AddComponent(m_winBadge, true);

    m_topLabel = BoxMakeText(this, m_position + tbVector3(0.0f, 3.4f, -1.0f), 1);
    m_playerLabel = BoxMakeText(this, m_position + tbVector3(-6.2f, -3.6f, -1.0f), 0);
    m_levelLabel = BoxMakeText(this, m_position + tbVector3(-6.2f, -4.6f, -1.0f), 0);
    m_joinLabel = BoxMakeText(this, m_position + tbVector3(-2.6f, -3.6f, -1.0f), 0);
    m_teamLabel = BoxMakeText(this, m_position + tbVector3(-2.6f, -3.6f, -1.0f), 0);
    m_prompt = BoxMakeText(this, m_position + tbVector3(0.0f, 0.4f, -1.0f), 1);
    m_levelValue = BoxMakeText(this, m_position + tbVector3(0.0f, -0.6f, -1.0f), 1);
    m_winCount = BoxMakeText(this, m_position + tbVector3(5.0f, 2.0f, -0.7f), 1);
    m_winCount->SetVisible(false);

    WritePlayerLabel();
    m_state.ForceState(kState_Waiting);
    // The player who chose the versus entry on the title joins box 0 at once.
    // The title maps player i to channel i, so the player it recorded names the channel.
    if (playerIndex == 0 && g_versusLeadPlayer >= 0 && tbInput::Exists() && m_screen &&
        !BattleSettings::IsSlotPlaying(0, true)) {
        const int32 channel = g_versusLeadPlayer;
        if (m_screen->AssignController(0, channel)) {
            tbInput::GetController(channel)->LoadActionMap(tbInput::kActionMapFile);
            m_autoJoined = true;
            m_state.ForceState(kState_Joining);
        }
    }
}

BattlePlayerMenu::~BattlePlayerMenu() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

// ---- layout and lookups --------------------------------------------------------------------

namespace {
/// Buttons a device kind keeps for itself.
struct LayoutKindButtons {
    int32 kind;
    int32 buttons[6];
    int32 count;
};
constexpr LayoutKindButtons kLayoutKindButtons[] = {
    {3, {8, 9, 10, 11, 12, 13}, 6},
    {4, {9, 10, 12, 13}, 4},
    {8, {9, 12}, 2},
    {9, {9, 12}, 2},
};
}  // namespace

bool BattlePlayerMenu::IsBindableInput(int32 input, bool keyboard, int32 deviceKind, const int32* chosen,
                                       int32 chosenCount) {
    if (input < 0) return false;
    // The keys and touch buttons the controls options keep for themselves.
    if (BindActionTable::IsReserved(keyboard, input)) return false;
    if (!keyboard) {
        for (const LayoutKindButtons& row : kLayoutKindButtons) {
            if (row.kind != deviceKind) continue;
            for (int32 i = 0; i < row.count; ++i) {
                if (input == row.buttons[i]) return false;
            }
        }
    }
    for (int32 i = 0; chosen && i < chosenCount; ++i) {
        if (chosen[i] == input) return false;
    }
    return true;
}

bool BattlePlayerMenu::IsChord(int32 first, f32 firstHold, int32 second, f32 secondHold, bool secondBindable) {
    if (second < 0 || second == first || !secondBindable) return false;
    return std::fabs(firstHold - secondHold) < kChordWindow;
}

int32 BattlePlayerMenu::CountSavedLayouts() {
    int32 count = 0;
    for (int32 place = 0; place < kBattlePresetCount; ++place) {
        if (g_saveRecord.IsBattleInputLayoutUsable(place)) ++count;
    }
    return count;
}

int32 BattlePlayerMenu::GetChosenLayout(int32 slot) {
    const BattleSettings::Slot* record = BattleSettings::GetSlot(slot);
    if (!record) return -1;
    return (record->inputLayout >= 0 && record->inputLayout < kBattlePresetCount) ? record->inputLayout : -1;
}

bool BattlePlayerMenu::IsLayoutInUse(int32 place) {
    for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) {
        if (GetChosenLayout(i) == place && place >= 0) return true;
    }
    return false;
}

bool BattlePlayerMenu::CanLoadLayout(int32 place, int32 deviceKindInHand) {
    if (!g_saveRecord.IsBattleInputLayoutUsable(place)) return false;
    return !tbController::KindsDiffer(g_saveRecord.rBattleInputType[place], deviceKindInHand);
}

int32 BattlePlayerMenu::MapBoxSlot(int32 box, int32 kind) {
    if (kind == BattleSettings::kKind_Targets || kind == BattleSettings::kKind_Story) {
        if (box == 1) return 2;
        if (box == 2) return 1;
    }
    return box;
}

int32 BattlePlayerMenu::GetScreenSlot() const {
    return MapBoxSlot(m_playerIndex, m_screen ? m_screen->GetKind() : BattleSettings::GetMode());
}

const char* BattlePlayerMenu::GetBoxAnimName(const char* name, int32 language) {
    const bool cjk = language == kLanguage_JapaneseKanji || language == kLanguage_Korean ||
                     language == kLanguage_ChineseSimplified || language == kLanguage_ChineseTraditional;
    if (!cjk || !name) return name;
    static const struct {
        const char* plain;
        const char* wide;
    } kWide[] = {{"characterBoxShrink", "characterBoxShrink_CHN"},
                 {"characterBoxShrinkSmall", "characterBoxShrinkSmall_CHN"},
                 {"characterBoxTag", "characterBoxTag_CHN"},
                 {"characterBoxTagSmall", "characterBoxTagSmall_CHN"}};
    for (const auto& row : kWide) {
        if (std::strcmp(row.plain, name) == 0) return row.wide;
    }
    return name;
}

tbVector3 BattlePlayerMenu::GetLargePosition() const {
    const int32 s = GetScreenSlot();
    const int32 n = m_screen ? m_screen->GetGridColumns() : 3;
    const f32 w = n <= 3 ? 19.0f : 19.0f + f32(n - 3) * 0.5f;
    constexpr f32 kInset[4] = {7.0f, 2.1f, 5.0f, 4.1f};
    const f32 x = (s % 2 == 1 ? 2.0f * w - 9.1f : 0.0f) - w + kInset[s];
    const f32 y = (s < 2 ? 9.7f : 10.2f) - 11.9f + (s >= 2 ? 8.0f : 0.0f);
    return tbVector3(x, -y, s < 2 ? 14.0f : 15.0f);
}

tbVector3 BattlePlayerMenu::GetSmallPosition() const {
    const int32 s = GetScreenSlot();
    constexpr f32 kX[4] = {-13.8f, 13.8f, -15.8f, 15.8f};
    const bool bottom = s >= 2;
    const bool alone = m_screen && m_screen->CountMarkedBoxesInColumn(s % 2 == 0) < 2;
    f32 y = bottom ? 6.3f : -2.2f;
    if (alone) y += bottom ? -4.0f : 4.0f;
    return tbVector3(kX[s], -y, bottom ? 15.0f : 14.0f);
}

const char* BattlePlayerMenu::Text(const char* key) const { return m_screen ? m_screen->GetText(key) : key; }

uint32 BattlePlayerMenu::SlotColor() const { return BattleSettings::GetPlayerColor(m_playerIndex); }

void BattlePlayerMenu::Play(int32 event) {
    m_lastSound = event;
    MenuSound::Play(m_sound, event, MenuSound::kScene_Game);
}

void BattlePlayerMenu::PlayFrame(const char* name, int32 loops) {
    if (!m_frame) return;
    m_frame->PlaySequence(GetBoxAnimName(name, tbPlatform::GetInstance().GetLanguage()), loops, 1.0f, true);
}

void BattlePlayerMenu::ShowPrompt(const char* text, uint32 colour) {
    if (!m_prompt) return;
    m_prompt->SetText(text ? text : "");
    m_prompt->SetColor(colour);
    m_prompt->SetVisible(m_visible);
}

bool BattlePlayerMenu::IsSettled() const {
    const int32 s = GetMenuState();
    return !m_visible || s == kState_Waiting || s == kState_Ready;
}

void BattlePlayerMenu::SetBoxVisible(bool visible) {
    m_visible = visible;
    for (tbTextComponent* text : {m_topLabel, m_playerLabel, m_levelLabel, m_joinLabel, m_teamLabel}) {
        if (text) text->SetVisible(visible);
    }
    if (m_frame) m_frame->SetVisible(visible);
    if (m_icon) m_icon->SetVisible(visible && m_shownCharacter >= 0 && GetMenuState() >= kState_Choosing);
    for (tbTextComponent* text : {m_prompt, m_levelValue}) {
        if (text) text->SetVisible(false);
    }
    if (m_deviceIcon) m_deviceIcon->SetVisible(false);
}

void BattlePlayerMenu::SetTopLabelText(const char* text) {
    if (m_topLabel) m_topLabel->SetText(text ? text : "");
}

void BattlePlayerMenu::SetComputerPlayer(bool isComputer, bool computerSetup, int32 owner) {
    const bool was = m_isComputer;
    m_isComputer = isComputer;
    m_computerSetup = computerSetup;
    m_owner = owner;
    if (!isComputer) {
        if (BattleSettings::Slot* slot = BattleSettings::GetSlot(m_playerIndex)) slot->computerLevel = 0;
    }
    if (computerSetup) {
        const bool practice = m_screen && m_screen->IsPractice();
        if (practice)
            m_state.SetState(isComputer ? kState_ComputerJoined : kState_ComputerJoin);
        else
            m_state.SetState(isComputer ? (was ? kState_ComputerEdit : kState_ComputerJoined) : kState_ComputerJoin);
    } else {
        m_state.SetState(isComputer ? kState_Ready : kState_Waiting);
    }
    WritePlayerLabel();
}

void BattlePlayerMenu::WritePlayerLabel() {
    char label[32];
    TextFormat::Format(label, sizeof(label), Text(m_isComputer || m_computerSetup ? "menu_ai_short" : "menu_player_short"),
                       {m_playerIndex + 1});
    if (m_playerLabel) m_playerLabel->SetText(label);
    if (m_screen) m_screen->SetPlayerLabel(m_playerIndex, label);
}

f32 BattlePlayerMenu::GetLeaveHoldTime() const {
    const int32 s = GetMenuState();
    if (s <= kState_PracticeIdle && !m_leaveBlocked) return 0.0f;
    if (m_isComputer || s == 8 || s == 9) return 0.0f;
    if (m_screen && m_screen->GetState() == BattleSetupMenuEnv::kState_Intro) return 0.0f;
    return m_leaveHoldTime;
}

void BattlePlayerMenu::ShowSmallTag() {
    if (m_topLabel) m_topLabel->SetVisible(false);
    PlayFrame("characterBoxTagSmall", -1);
}

bool BattlePlayerMenu::CanLeaveReady() const {
    if (!m_screen) return false;
    const int32 s = m_screen->GetState();
    return (s == BattleSetupMenuEnv::kState_Characters && !m_screen->IsStatePending()) ||
           (s == BattleSetupMenuEnv::kState_ReadyPause && m_screen->GetTimeInState() <= 0.4f);
}

void BattlePlayerMenu::SetCharacterArt(int32 character, const char* iconBundle, const char* artBundle,
                                       const char* anim, int32 palette, f32 speed) {
    m_shownCharacter = character;
    const bool random = character == BattleSettings::kRandomEntry || character == BattleSettings::kRandomAllEntry;
    const bool locked = BattleSettings::GetCharacterAvailability(character) == BattleSettings::kShownLocked &&
                        character != BattleSettings::GetExceptionFighter();
    if (random && !IsLeftColumn()) artBundle = kRandomArtRight;
    m_artBundle = artBundle;
    if (m_icon) {
        if (iconBundle && MenuAnim::Load(m_icon, iconBundle)) {
            const char* sequence = GetMenuState() == kState_Ready ? "idle" : anim;
            if (!m_icon->IsPlaying(sequence)) m_icon->PlaySequence(sequence, -1, 1.0f, true);
            m_icon->SetSpeed(locked || GetMenuState() == kState_Ready ? 0.0f : speed);
            MenuAnim::SetPalette(m_icon, palette);
            const bool mirror = !IsLeftColumn() && !random;
            m_icon->SetScale(tbVector3(mirror ? -1.0f : 1.0f, 1.0f, 1.0f));
            m_icon->SetVisible(m_visible);
        } else {
            m_icon->SetVisible(false);
        }
    }
    if (m_art && artBundle && MenuAnim::Load(m_art, artBundle)) {
        m_art->PlaySequence("Default", -1, 1.0f, true);
        MenuAnim::SetPalette(m_art, BattleSettings::IsSlotInTeamPlay(m_playerIndex)
                                        ? 947 + BattleSettings::GetSlot(m_playerIndex)->team
                                        : 946);
        const int32 s = GetMenuState();
        m_art->SetVisible(m_visible && s >= kState_IntroIn && s <= kState_IntroSettle);
    }
}

bool BattlePlayerMenu::ConfirmCharacter() {
    if (GetMenuState() != kState_Choosing) return false;
    const int32 c = BattleSettings::GetSlot(m_playerIndex)->character;
    const bool locked = BattleSettings::GetCharacterAvailability(c) == BattleSettings::kShownLocked &&
                        c != BattleSettings::GetExceptionFighter();
    if (c < 0 || locked) {
        Play(kSound_Refuse);
        return false;
    }
    Play(kSound_Chosen);
    if (m_isComputer) {
        if (m_screen) m_screen->ReleaseBox(m_owner);
        SetComputerPlayer(true, false, m_owner);
        m_state.SetState(kState_Ready);
    } else if (m_playerIndex == 0 && m_screen && m_screen->IsPractice() && m_screen->IsSecondBoxNotReady()) {
        m_state.SetState(kState_PracticeWait);
    } else {
        m_state.SetState(kState_Ready);
    }
    return true;
}

// ---- input ---------------------------------------------------------------------------------

tbController* BattlePlayerMenu::Controller() const {
    if (!tbInput::Exists()) return nullptr;
    return tbInput::GetControllerForPlayer(GetControllingPlayer());
}

void BattlePlayerMenu::ReadInputs(f32 dt) {
    m_in = Inputs();
    const int32 controlling = GetControllingPlayer();
    tbController* controller = (m_isComputer && !m_computerSetup) ? nullptr : Controller();
    if (controlling != m_lastControlPlayer) {
        // A button held across a hand-over is not taken over.
        m_lastControlPlayer = controlling;
        for (int32 d = 0; d < 4; ++d) {
            m_dirTimers[d] = 0.0f;
            m_dirHeld[d] = true;
        }
        return;
    }
    if (!controller) return;
    for (int32 d = 0; d < 4; ++d) {
        const bool held = controller->ActionHeldTime(kBoxDirectionActions[d][0]) > 0.0f ||
                          controller->ActionHeldTime(kBoxDirectionActions[d][1]) > 0.0f;
        if (!held) {
            m_dirHeld[d] = false;
            m_dirTimers[d] = 0.0f;
            continue;
        }
        if (!m_dirHeld[d] && m_dirTimers[d] == 0.0f) {
            m_in.dir[d] = true;
            m_dirTimers[d] = kRepeatFirst;
        } else if (!m_dirHeld[d]) {
            m_dirTimers[d] -= dt;
            if (m_dirTimers[d] <= 0.0f) {
                m_in.dir[d] = true;
                m_dirTimers[d] += kRepeatNext;
            }
        }
    }
    const bool open = !m_screen || m_screen->IsCharacterInputOpen();
    m_in.start = controller->ActionPressed("start") != 0.0f;
    m_in.addComputer = controller->ActionPressed("buttonL") != 0.0f || controller->ActionPressed("buttonR") != 0.0f;
    if (open) {
        m_in.buttonC = controller->ActionPressed("buttonC") != 0.0f;
        m_in.buttonCHeld = controller->ActionHeldTime("buttonC") > kPaletteHold;
        m_in.confirm = Game::IsConfirmPressed(controller, false, true, false);
        m_in.cancel = Game::IsCancelPressed(controller, true, false);
    }
    // Leaving by holding back counts only where leaving can happen.
    const bool backHeld = controller->ActionHeldTime(Game::GetCancelButtonName()) > 0.0f;
    const int32 s = GetMenuState();
    const bool canLeave = !m_isComputer && s != 8 && s != 9 && (s > kState_PracticeIdle || m_leaveBlocked);
    if (backHeld && canLeave && m_screen && m_screen->GetRunTime() > 1.0f)
        m_leaveHoldTime += dt;
    else if (!backHeld)
        m_leaveHoldTime = 0.0f;
    if (!backHeld) m_leaveBlocked = false;
    // A lost pad leaves the game as a chosen "yes" would.
    const int32 channel = tbInput::GetPlayerChannel(m_playerIndex);
    const tbControllerDevicePC* device = tbInput::GetDevice();
    const bool lost = !m_isComputer && channel >= 0 && channel < tbInput::kKeyboardChannel && device &&
                      !device->IsPresent(channel) && s >= 3 && s != kState_ToLarge;
    m_disconnectTime = lost ? m_disconnectTime + dt : 0.0f;
    if (m_disconnectTime > kDisconnectTime + kDisconnectCancel && m_screen &&
        m_screen->GetState() == BattleSetupMenuEnv::kState_Characters) {
        m_disconnectTime = 0.0f;
        Play(kSound_Back);
        Leave();
    }
}

void BattlePlayerMenu::Leave() {
    if (m_screen && m_screen->CountJoinedBoxes(true) >= 2) {
        m_screen->ClearPlayerSlot(m_playerIndex);
        m_state.SetState(kState_Emptying);
    } else if (!tbGameFlow::IsChangingState()) {
        tbGameFlow::ChangeState(GAMESTATE_BATTLE_TITLE, 4, 3);
    }
}

// ---- frame ---------------------------------------------------------------------------------

void BattlePlayerMenu::Update(float dt) {
    ReadInputs(dt);
    UpdateComponents(dt);
    UpdateLabels();
}

void BattlePlayerMenu::UpdateLabels() {
    const BattleSettings::Slot* slot = BattleSettings::GetSlot(m_playerIndex);
    const uint32 colour = SlotColor();
    if (m_playerLabel) m_playerLabel->SetColor(colour);
    if (m_levelLabel) {
        const bool show = m_visible && m_isComputer && slot->computerLevel > 0;
        if (show && m_shownLevel != slot->computerLevel) {
            m_shownLevel = slot->computerLevel;
            char text[32];
            TextFormat::Format(text, sizeof(text), Text("menu_level_short"), {slot->computerLevel});
            m_levelLabel->SetText(text);
        }
        m_levelLabel->SetColor(colour);
        m_levelLabel->SetVisible(show);
    }
    const int32 s = GetMenuState();
    const int32 screen = m_screen ? m_screen->GetState() : -1;
    const bool page = screen == BattleSetupMenuEnv::kState_Characters || screen == BattleSetupMenuEnv::kState_ReadyPause;
    const bool badge = m_visible && page && s >= kState_LeavePrompt && slot->winCount > 0 &&
                       BattleSettings::GetMode() != BattleSettings::kKind_Targets;
    if (m_winBadge) {
        int32 frame = 0;
        for (int32 k = 0; k < int32(sizeof(kBoxBadgeSteps) / sizeof(kBoxBadgeSteps[0])); ++k) {
            if (slot->winCount >= kBoxBadgeSteps[k]) frame = k;
        }
        m_winBadge->SetVisible(badge);
        if (badge) m_winBadge->SetFrame(frame);
    }
    if (m_winCount) {
        m_winCount->SetVisible(badge);
        if (badge) m_winCount->SetTextF("%i", slot->winCount > 99 ? 99 : slot->winCount);
    }
    if (m_teamLabel) {
        const bool team = m_visible && BattleSettings::IsSlotInTeamPlay(m_playerIndex) &&
                          (s == kState_Choosing || (s == kState_Ready && m_state.GetTimeInState() > 0.5f) ||
                           s == kState_ToSmall || s == kState_ToLarge || s == kState_SmallShown);
        if (team) {
            char team[64];
            TextFormat::Format(team, sizeof(team), Text("battle_team_p"), {slot->team + 1});
            m_teamLabel->SetText(team);
            m_teamLabel->SetColor(colour);
        }
        m_teamLabel->SetVisible(team);
    }
}

void BattlePlayerMenu::SetJoinTexts() {
    SetTopLabelText(Text(m_computerSetup ? "battle_jointext_ai" : "battle_jointext"));
    if (m_joinLabel) {
        m_joinLabel->SetText(Text("battle_join"));
        m_joinLabel->SetColor(kWhite);
    }
}

void BattlePlayerMenu::RefreshCharacter() {
    const int32 c = BattleSettings::GetSlot(m_playerIndex)->character;
    if (m_screen && c >= 0) m_screen->SetPlayerCharacter(m_playerIndex, c, false);
}

void BattlePlayerMenu::OnEnterState() {
    const int32 s = GetMenuState();
    BattleSettings::Slot* slot = BattleSettings::GetSlot(m_playerIndex);
    switch (s) {
        case kState_Emptying:
            m_releasePending = true;
            PlayFrame("characterBoxShrink", 1);
            slot->winCount = 0;
            slot->autoBalanceLevel = 0;
            slot->resultEntry = -1;
            if (m_icon) m_icon->SetVisible(false);
            if (tbController* controller = Controller()) {
                controller->LoadActionMap(tbInput::kActionMapFile);
                m_leaveBlocked = controller->ActionHeldTime(Game::GetCancelButtonName()) > 0.0f;
            }
            SetJoinTexts();
            break;
        case kState_Waiting:
            SetJoinTexts();
            PlayFrame("characterBoxTag", -1);
            if (m_icon) m_icon->SetVisible(false);
            if (m_art) m_art->SetVisible(false);
            m_readyShown = false;
            break;
        case kState_Joined:
            ShowPrompt(Text("battle_joined"), kWhite);
            if (!m_autoJoined) Play(kSound_Joined);
            slot->computerLevel = 0;
            slot->winCount = 0;
            slot->autoBalanceLevel = 0;
            PlayFrame("characterBox", -1);
            if (m_deviceIcon) {
                const bool keyboard = tbInput::Exists() && tbInput::GetPlayerChannel(m_playerIndex) == tbInput::kKeyboardChannel;
                MenuAnim::Load(m_deviceIcon, kSelectBundle);
                m_deviceIcon->PlaySequence(keyboard ? "iconKeyboard" : "iconController", -1, 1.0f, true);
                m_deviceIcon->SetVisible(m_visible);
            }
            break;
        case kState_LeavePrompt: {
            m_promptCursor = 1;
            const int32 language = tbPlatform::GetInstance().GetLanguage();
            const bool tight = language == kLanguage_Korean || language == kLanguage_ChineseSimplified ||
                               language == kLanguage_ChineseTraditional;
            char text[256];
            snprintf(text, sizeof(text), tight ? "%s\n%s\n%s" : "%s\n\n%s\n%s", Text("battle_exit"), Text("yes"),
                     Text("no"));
            ShowPrompt(text, kWhite);
            break;
        }
        case kState_Choosing:
            if (m_screen) m_screen->SetGridCursorVisible(m_playerIndex, true);
            PlayFrame("characterBox", -1);
            RefreshCharacter();
            if (m_icon) m_icon->SetVisible(m_visible);
            break;
        case kState_AddingComputer: {
            char text[128];
            TextFormat::Format(text, sizeof(text), Text("battle_ai_choose"), {m_playerIndex + 1});
            ShowPrompt(text, SlotColor());
            m_waitingForComputer = true;
            if (m_screen && !m_screen->MoveToOtherBox(m_playerIndex, -1, 1, kMove_Any)) {
                m_waitingForComputer = false;
                Play(kSound_Refuse);
                m_state.SetState(m_returnState);
            }
            break;
        }
        case kState_ComputerDone:
            Play(kSound_ComputerDone);
            ShowPrompt(Text("battle_ai_choose_done"), SlotColor());
            break;
        case kState_ComputerJoin:
            SetJoinTexts();
            PlayFrame("characterBoxTag", -1);
            break;
        case kState_ComputerJoined:
            ShowPrompt(Text("battle_joined_ai"), kWhite);
            Play(kSound_Joined);
            PlayFrame("characterBox", -1);
            break;
        case kState_ComputerEdit: {
            char text[128];
            snprintf(text, sizeof(text), "%s\n%s", Text("battle_edit_ai_edit"), Text("battle_edit_ai_remove"));
            ShowPrompt(text, kWhite);
            break;
        }
        case kState_ComputerLevel:
            m_levelConfirmed = false;
            if (m_screen && m_screen->IsPractice()) {
                slot->computerLevel = kBoxPracticeLevel;
                m_levelConfirmed = true;
                break;
            }
            m_levelCursor = s_lastLevel;
            ShowPrompt(Text("battle_cpu_level"), kWhite);
            if (m_levelValue) m_levelValue->SetVisible(m_visible);
            break;
        case kState_Ready:
            m_readyShown = true;
            if (m_joinLabel) m_joinLabel->SetText(Text("battle_ready"));
            if (m_icon && m_icon->HasSequence("idle")) {
                m_icon->PlaySequence("idle", -1, 0.0f, true);
                m_icon->SetSpeed(0.0f);
            }
            break;
        case kState_PracticeWait:
            m_readyShown = true;
            if (m_screen) m_screen->TakeBox(m_playerIndex, 1);
            m_waitingForComputer = true;
            break;
        case kState_ToSmall:
        case kState_ToLarge:
        case kState_SmallShown:
        case kState_Hidden:
            m_moveFrom = m_position;
            m_moveTo = s == kState_ToLarge ? GetLargePosition() : GetSmallPosition();
            m_moveTween.Start(26, 0.4f);
            break;
        case kState_SlideOut:
            m_moveFrom = m_position;
            m_moveTo = m_position + tbVector3(IsLeftColumn() ? 50.0f : -50.0f, 0.0f, 0.0f);
            m_moveTween.Start(24, IsBottomRow() && m_screen && m_screen->CountMarkedBoxesInColumn(IsLeftColumn()) >= 2
                                      ? 1.3f
                                      : 1.1f);
            break;
        case kState_IntroArt:
        case kState_IntroIn:
        case kState_IntroSwing:
        case kState_IntroSettle: {
            const f32 outward = IsLeftColumn() ? -1.0f : 1.0f;
            const tbVector3 small = GetSmallPosition();
            constexpr f32 kFrom[4] = {20.0f, 0.0f, 4.0f, -11.0f};
            constexpr f32 kTo[4] = {4.0f, 4.0f, -11.0f, -3.0f};
            constexpr f32 kTimes[4] = {0.5f, 0.5f, 0.2f, 0.5f};
            constexpr uint32 kCurves[4] = {25, 25, 24, 25};
            const int32 phase = s - kState_IntroArt;
            m_moveFrom = small + tbVector3(outward * kFrom[phase], 0.0f, 0.0f);
            m_moveTo = small + tbVector3(outward * kTo[phase], 0.0f, 0.0f);
            m_moveTween.Start(kCurves[phase], kTimes[phase]);
            if (s == kState_IntroIn || s == kState_IntroArt) {
                // The box gives way to its fighter's large art.
                SetBoxVisible(false);
                m_visible = true;
                if (m_art && m_artBundle) m_art->SetVisible(true);
            }
            break;
        }
        default:
            if (s >= kState_BindQuestion && s <= kState_LastBindState) {
                // The layout list is not offered yet: every player plays with the standard bindings.
                static bool s_told = false;
                tbLogOnce(s_told, "BattlePlayerMenu: the saved input layout list is not built; the box plays the standard bindings\n");
                slot->inputLayout = -1;
                m_state.SetState(kState_Choosing);
            }
            break;
    }
}

void BattlePlayerMenu::OnExitState() {
    const int32 s = GetMenuState();
    if (m_prompt) {
        m_prompt->SetText("");
        m_prompt->SetColor(kWhite);
    }
    if (m_levelValue) m_levelValue->SetVisible(false);
    if (s == kState_Joined && m_deviceIcon) m_deviceIcon->SetVisible(false);
    const int32 next = m_state.GetPendingState();
    if ((s == kState_PracticeWait || s == kState_Ready) && next != kState_PracticeWait && next != kState_Ready &&
        next != kState_ToSmall && next != kState_SmallShown) {
        if (m_art) m_art->SetVisible(false);
    }
    if (s == kState_Ready && m_joinLabel) m_joinLabel->SetText("");
}

void BattlePlayerMenu::UpdateState() {
    const int32 s = GetMenuState();
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    BattleSettings::Slot* slot = BattleSettings::GetSlot(m_playerIndex);
    switch (s) {
        case kState_Emptying: {
            const bool closed = !m_frame || m_frame->GetLoopsRemaining() == 0;
            const tbController* controller = Controller();
            const bool pressed = controller && (controller->AnyButtonPressed(false, true) || controller->AnyKeyPressed());
            if (closed && !pressed) m_state.SetState(kState_Waiting);
            break;
        }
        case kState_Waiting: {
            if (m_releasePending && m_screen) {
                m_releasePending = false;
                m_screen->ReleaseController(m_playerIndex);
            }
            if (!m_screen || !m_screen->IsCharacterInputOpen() || !tbInput::Exists() || m_computerSetup) break;
            int32 candidate = -1;
            for (int32 channel = 0; channel < tbInput::kKeyboardChannel && candidate < 0; ++channel) {
                if (m_screen->IsControllerTaken(channel)) continue;
                const tbController* pad = tbInput::GetController(channel);
                if (pad && pad->AnyButtonPressed(false, true)) candidate = channel;
            }
            const tbController* keyboard = tbInput::GetController(tbInput::kKeyboardChannel);
            if (keyboard && keyboard->AnyKeyPressed() && !m_screen->IsControllerTaken(tbInput::kKeyboardChannel))
                candidate = tbInput::kKeyboardChannel;
            if (candidate >= 0 && m_screen->AssignController(m_playerIndex, candidate)) {
                tbInput::GetController(candidate)->LoadActionMap(tbInput::kActionMapFile);
                // The press that joined is not also a press inside the box.
                m_lastControlPlayer = -1;
                m_state.SetState(kState_Joining);
            }
            break;
        }
        case kState_Joined: {
            const bool white = std::fmod(t, 0.2f) > 0.1f;
            if (m_prompt) m_prompt->SetColor(white ? kWhite : SlotColor());
            if (tbInput::Exists())
                ControllerLight::SetColor(tbInput::GetControllerForPlayer(m_playerIndex), white ? kWhite : SlotColor(),
                                          ControllerLight::kPriority_Normal);
            if (m_autoJoined || t >= kJoinedTime) {
                m_autoJoined = false;
                m_state.SetState(g_saveRecord.sBattleInputConfig == 1 ? kState_BindQuestion : kState_Choosing);
            }
            break;
        }
        case kState_LeavePrompt: UpdateLeavePrompt(); break;
        case kState_Choosing:
        case kState_Ready: UpdateChoosing(dt); break;
        case kState_PracticeWait:
            if (!m_waitingForComputer) {
                const bool partnerReady = m_screen && !m_screen->IsSecondBoxNotReady();
                m_state.SetState(m_screen && m_screen->IsPractice() && !partnerReady ? kState_Choosing : kState_Ready);
            }
            break;
        case kState_AddingComputer:
            if (!m_waitingForComputer) m_state.SetState(kState_ComputerDone);
            break;
        case kState_ComputerDone: {
            if (m_prompt) m_prompt->SetVisible(m_visible && std::fmod(t, 0.2f) < 0.1f);
            if (t >= kJoinedTime) m_state.SetState(m_returnState);
            break;
        }
        case kState_ComputerJoin:
        case kState_ComputerEdit:
            if (t >= kComputerInputDelay) UpdateComputerMove();
            break;
        case kState_ComputerJoined:
            if ((m_screen && m_screen->IsPractice()) || t >= kJoinedTime) m_state.SetState(kState_ComputerLevel);
            break;
        case kState_ComputerLevel: UpdateLevel(); break;
        default:
            if (s >= kState_ToSmall) UpdateTransition(dt);
            break;
    }
    (void)slot;
}

void BattlePlayerMenu::UpdateChoosing(f32 dt) {
    (void)dt;
    const int32 s = GetMenuState();
    BattleSettings::Slot* slot = BattleSettings::GetSlot(m_playerIndex);
    if (s == kState_Choosing && tbInput::Exists())
        ControllerLight::SetColor(tbInput::GetControllerForPlayer(m_playerIndex), SlotColor(),
                                  ControllerLight::kPriority_Normal);
    if (s == kState_Ready && m_joinLabel) {
        const bool flashing = m_state.GetPreviousState() == kState_Choosing && m_state.GetTimeInState() < 0.5f;
        const bool white = flashing && (m_state.GetUpdateCount() / 5) % 2 == 1;
        m_joinLabel->SetColor(white ? kWhite : SlotColor());
        m_joinLabel->SetVisible(m_visible && !BattleSettings::IsSlotInTeamPlay(m_playerIndex));
    }
    if (m_isComputer && !m_computerSetup) return;
    const int32 c = slot->character;
    const bool random = c == BattleSettings::kRandomEntry || c == BattleSettings::kRandomAllEntry;
    const bool locked = BattleSettings::GetCharacterAvailability(c) == BattleSettings::kShownLocked;
    // The palette: buttonC held turns the directions into palette steps, a press steps once.
    if (m_in.buttonCHeld) {
        if (random || locked || c < 0) return;
        bool changed = false;
        if (m_in.dir[kBoxLeft]) changed = BattleSettings::StepPalette(m_playerIndex, -1, true);
        if (m_in.dir[kBoxRight]) changed = BattleSettings::StepPalette(m_playerIndex, 1, true);
        if (m_in.dir[kBoxUp]) changed = BattleSettings::StepPaletteVariant(m_playerIndex, -1);
        if (m_in.dir[kBoxDown]) changed = BattleSettings::StepPaletteVariant(m_playerIndex, 1);
        if (changed) {
            Play(kSound_Palette);
            RefreshCharacter();
        }
        return;
    }
    if (m_in.buttonC) {
        if (random || locked || c < 0 || !BattleSettings::StepPalette(m_playerIndex, 1, true)) {
            Play(kSound_Refuse);
        } else {
            Play(kSound_Palette);
            RefreshCharacter();
        }
        return;
    }
    if (s == kState_Choosing) {
        static const int32 kActions[4] = {1, 2, 3, 4};
        for (int32 d = 0; d < 4; ++d) {
            if (m_in.dir[d] && m_screen && m_screen->OnPlayerMenuInput(m_playerIndex, kActions[d])) Play(kSound_Move);
        }
        if (m_in.cancel) {
            if (m_screen) m_screen->OnPlayerMenuInput(m_playerIndex, 6);
            return;
        }
        if (m_in.confirm) {
            if (m_screen) m_screen->OnPlayerMenuInput(m_playerIndex, 5);
            return;
        }
    } else if (m_in.cancel) {
        if (!m_isComputer && CanLeaveReady()) {
            Play(kSound_Unready);
            const bool partner = m_screen && m_screen->IsPractice() && m_playerIndex == 0 && !m_screen->IsSecondBoxNotReady();
            m_state.SetState(partner ? kState_PracticeWait : kState_Choosing);
            if (m_screen) m_screen->FlashGridCursor(m_playerIndex);
        }
        return;
    }
    if (m_in.addComputer && !m_isComputer && m_screen && m_screen->CanAddComputerPlayer()) {
        Play(kSound_AddComputer);
        m_returnState = s;
        m_state.SetState(kState_AddingComputer);
    }
}

void BattlePlayerMenu::UpdateComputerMove() {
    const int32 s = GetMenuState();
    const int32 from = m_playerIndex;
    const struct {
        int32 dir, step, mode;
    } kMoves[] = {{kBoxLeft, -1, kMove_Row}, {kBoxRight, 1, kMove_Row}, {kBoxUp, 1, kMove_Column}, {kBoxDown, -1, kMove_Column}};
    for (const auto& move : kMoves) {
        if (!m_in.dir[move.dir] || !m_screen) continue;
        Play(m_screen->MoveToOtherBox(m_owner, from, move.step, move.mode) ? kSound_AddComputer : kSound_Refuse);
        return;
    }
    if (s == kState_ComputerJoin) {
        if (m_in.confirm) {
            SetComputerPlayer(true, true, m_owner);
        } else if (m_in.cancel) {
            Play(kSound_ComputerCancel);
            if (m_screen) m_screen->ReleaseBox(m_owner);
            SetComputerPlayer(false, false, m_owner);
        }
        return;
    }
    if (m_in.addComputer) {
        if (m_screen) m_screen->ReleaseBox(m_owner);
        SetComputerPlayer(false, false, m_owner);
        if (m_screen) m_screen->ClearPlayerSlot(m_playerIndex);
        Play(kSound_Confirm);
    } else if (m_in.confirm) {
        const BattleSettings::Slot* slot = BattleSettings::GetSlot(m_playerIndex);
        m_savedCharacter = slot->character;
        m_savedLevel = slot->computerLevel;
        m_editingComputer = true;
        m_state.SetState(kState_ComputerLevel);
        Play(kSound_Confirm);
        if (m_screen) m_screen->ClearPlayerSlot(m_playerIndex);
    } else if (m_in.cancel) {
        if (m_screen) m_screen->ReleaseBox(m_owner);
        SetComputerPlayer(true, false, m_owner);
    }
}

void BattlePlayerMenu::UpdateLevel() {
    if (m_levelConfirmed) return;
    const f32 t = m_state.GetTimeInState();
    if (m_levelValue) {
        m_levelValue->SetTextF(std::fmod(t, 1.5f) < 0.75f ? "< %i >" : "  %i  ", m_levelCursor);
        m_levelValue->SetVisible(m_visible);
    }
    if (t < 0.1f) return;
    if (m_in.dir[kBoxRight]) {
        m_levelCursor = m_levelCursor >= kMaxLevel ? 1 : m_levelCursor + 1;
        Play(kSound_Move);
    } else if (m_in.dir[kBoxLeft]) {
        m_levelCursor = m_levelCursor <= 1 ? kMaxLevel : m_levelCursor - 1;
        Play(kSound_Move);
    } else if (m_in.confirm) {
        // Level 0 is a human slot: a computer needs a level of its own first.
        if (m_levelCursor < 1) {
            Play(kSound_Refuse);
            return;
        }
        Play(kSound_Confirm);
        BattleSettings::SetSlotComputerLevel(m_playerIndex, m_levelCursor);
        s_lastLevel = m_levelCursor;
        m_levelConfirmed = true;
        m_editingComputer = false;
    } else if (m_in.cancel) {
        Play(kSound_Back);
        if (m_editingComputer) {
            m_editingComputer = false;
            if (m_screen && m_savedCharacter >= 0) m_screen->SetPlayerCharacter(m_playerIndex, m_savedCharacter, true);
            BattleSettings::SetSlotComputerLevel(m_playerIndex, m_savedLevel);
            SetComputerPlayer(true, true, m_owner);
        } else {
            SetComputerPlayer(false, true, m_owner);
        }
    }
}

void BattlePlayerMenu::UpdateLeavePrompt() {
    if (m_state.GetTimeInState() < 0.1f) return;
    const int32 before = m_promptCursor;
    if (m_in.dir[kBoxUp]) m_promptCursor = 0;
    if (m_in.dir[kBoxDown]) m_promptCursor = 1;
    if (m_promptCursor != before) Play(kSound_Move);
    bool confirm = m_in.confirm;
    if (m_in.cancel) {
        if (m_promptCursor == 1) {
            m_promptCursor = 0;
            Play(kSound_Move);
        } else {
            confirm = true;
        }
    }
    if (!confirm) return;
    if (m_promptCursor == 1) {
        Play(kSound_Confirm);
        m_state.SetState(kState_Choosing);
        return;
    }
    Play(kSound_Back);
    Leave();
}

void BattlePlayerMenu::UpdateTransition(f32 dt) {
    const int32 s = GetMenuState();
    m_moveTween.Update(dt);
    const f32 v = m_moveTween.m_value;
    m_position = m_moveFrom + (m_moveTo - m_moveFrom) * v;
    if (m_frame) m_frame->SetPosition(m_position);
    if (m_icon) m_icon->SetPosition(m_position + tbVector3(0.0f, IsBottomRow() ? 0.0f : 0.8f, -0.5f));
    if (m_art) m_art->SetPosition(m_position + tbVector3(0.0f, 0.0f, -0.4f));
    if (!m_moveTween.IsDone()) return;
    switch (s) {
        case kState_ToSmall: m_state.SetState(kState_SmallShown); break;
        case kState_ToLarge:
            m_state.SetState(m_state.GetPreviousState() == kState_Hidden ? kState_Waiting : kState_Ready);
            break;
        case kState_IntroArt:
        case kState_IntroIn: m_state.SetState(kState_IntroSwing); break;
        case kState_IntroSwing: m_state.SetState(kState_IntroSettle); break;
        default: break;
    }
}
