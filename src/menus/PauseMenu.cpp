#include "menus/PauseMenu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/tbGameFlow.h"
#include "app/tbMain.h"
#include "core/tbAssert.h"
#include "framework/CornerCursor.h"
#include "framework/DialogueManager.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/MenuSound.h"
#include "framework/PlayerIndicator.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/TextFormat.h"
#include "framework/TiledRectAnim.h"
#include "framework/gkEnv.h"
#include "framework/gkPauseHooks.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbInput.h"
#include "menus/MenuLayout.h"
#include "menus/OptionsMenu.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformComponent.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuFrame.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "versus/BattleSettings.h"
#include "versus/BattleUnlocks.h"
#include "world/tbEnv.h"

namespace {

/// The player's plate above the main page: placed by its top row's middle, its two rows reach
/// from 0.8 above that to 2.4 below, clear of the first entry's cursor (RESUME stands at 7)
/// and inside the screen's top; at 8.7 it covered the entry.
constexpr f32 kPauseMenuIndicatorY = 10.4f;
constexpr int32 kPauseMenuSound_Move = 72;
constexpr int32 kPauseMenuSound_Open = 74;
constexpr int32 kPauseMenuSound_Back = 77;
constexpr int32 kPauseMenuSound_Forward = 78;
constexpr int32 kScene_Game = 0;
constexpr int32 kScene_Interface = 1;
constexpr int32 kScene_Music = 2;
/// The raw key index of Escape in the engine's key table.
constexpr int32 kKeyEscape = 5;
constexpr f32 kBackDelay = 0.05f;
constexpr f32 kTextOnlyStartDelay = 0.1f;
constexpr int32 kFirstComputerPlayer = 16;
constexpr f32 kReopenDelay = 1.0f / 15.0f;
/// The main page holds the game on a lost focus from its second update on.
constexpr int32 kPauseMenuHoldFocusUpdate = 2;

bool IsChallengeEnv() {
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    return world && world->GetScreenMode() == kScreenMode_Challenge;
}

}  // namespace

std::vector<uint32> PauseMenu::RemovalList(const RemovalInputs& in) {
    std::vector<uint32> out = {4};
    if (!(in.heroType == 0 && !in.demo && in.pausingPlayer == 0)) out.push_back(6);
    if (in.challenge || in.context == kContext_CardChallenge) {
        out.insert(out.end(), {6, 7, 11});
    } else {
        out.insert(out.end(), {10, 8});
    }
    if (in.context != kContext_Cards) out.push_back(12);
    if (in.coop && in.pausingPlayer == 1) {
        out.push_back(7);
        if (in.challenge || in.dreamState) out.push_back(9);
    } else {
        out.push_back(9);
    }
    if (in.noExtras) out.insert(out.end(), {5, 7, 10, 8});
    return out;
}

f32 PauseMenu::ShiftFor(uint32 id, const std::vector<uint32>& removed) {
    // An entry named twice in the list still left a single gap.
    std::vector<uint32> distinct(removed);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    int32 below = 0;
    for (uint32 gone : distinct) {
        if (gone < id) ++below;
    }
    return kRowStep * f32(below);
}

PauseMenu::PauseMenu(int32 context, bool allowExitToMap)
    : m_state(this), m_context(context), m_allowExitToMap(allowExitToMap) {
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    g_holdOnFocusLoss = false;
    if (gkPauseHooks::Get().resetBattlePracticeSelection) gkPauseHooks::Get().resetBattlePracticeSelection();

    m_menu = new tbMenuManager(this);
    MenuLayout::Open(m_menu, "PauseMenu", kLayout, kStrings);
    m_menu->SetRenderPass(&passTop);
    m_menu->SetStartCancels(true);
    AddComponent(m_menu, true);

    m_playerIndicator =
        new PlayerIndicator(tbVector3(0.0f, kPauseMenuIndicatorY, 1.5f), &m_menu->GetStringTable(), IsVersus());
    m_playerIndicator->Show(false, 0);
    AddComponent(m_playerIndicator, true);

    m_cursor = new CornerCursor(CornerCursor::kStyle_Default);
    m_cursor->m_moveSound = kPauseMenuSound_Move;
    m_cursor->SetRenderPass(&passTop);
    m_cursor->SetFollowTarget(m_menu->GetRoot(), tbTransformFollowerComponent::kFollow_Position |
                                                     tbTransformFollowerComponent::kFollow_Scale);
    m_cursor->SetOffset(0.0f, 0.0f, -4.0f);
    m_cursor->SetVisible(false);
    AddComponent(m_cursor, true);
    m_menu->SetListener(m_cursor);

    // The demo pauses with a bare label instead of the menu.
    if (g_sessionManager.IsFlagSet(kDemoFlag) && context != kContext_Battle) {
        m_textOnly = true;
        const bool english = tbPlatform::GetInstance().GetLanguage() == kLanguage_English;
        m_pauseText.Init(tbTextDef(&passTop, "fonts/pressStart_8.fnt")
                             .Content(english ? "-PAUSE-" : Text("pause"))
                             .Align(tbRenderObjectFont::kAlign_Centre));
        m_pauseText.SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
        m_pauseText.SetVisible(false);
        AddComponent(&m_pauseText, false);
    }
    if (context == kContext_StageExit) {
        if (gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr) world->SetPauseState(1, this);
        PauseGameSounds(true, false);
        PlaySound(kPauseMenuSound_Open, kScene_Interface);
        m_confirmKind = 11;
        m_state.ForceState(kState_Opening);
    } else {
        m_state.ForceState(kState_Closed);
    }
}

PauseMenu::~PauseMenu() {
    g_holdOnFocusLoss = true;
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    // A menu that goes while open gives the level and its sounds back.
    if (IsOpen() && (m_context == kContext_Stage || m_context == kContext_StageExit || IsVersus())) {
        if (world && world->GetPauseState() == 1) {
            world->ClosePause();
            world->SetPauseHold(false);
        }
        PauseGameSounds(false, m_context != kContext_StageExit);
    }
    if (world) world->ForgetPauseComponent(this);
    delete m_achievements;
    delete m_bodySwap;
    if (m_textOnly) RemoveComponent(&m_pauseText);
    RemoveComponent(&m_sound);
    RemoveComponent(&m_state);
}

void PauseMenu::Update(float dt) {
    m_dt = dt;
    if (m_state.GetState() == kState_Closed && !m_state.IsStatePending()) {
        m_state.Update(dt);
        return;
    }
    UpdateComponents(dt);
}

void PauseMenu::PlaySound(int32 event, int32 scene) { MenuSound::Play(m_sound, event, scene); }

void PauseMenu::PauseGameSounds(bool paused, bool music) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    // Without a sound system there are no scenes to hold.
    if (sound.GetSceneCount() > kScene_Game) {
        if (tbSoundScene* game = sound.GetScene(kScene_Game)) game->SetPaused(paused);
    }
    if (music && sound.GetSceneCount() > kScene_Music) {
        if (tbSoundScene* scene = sound.GetScene(kScene_Music)) scene->SetPaused(paused);
    }
}

const char* PauseMenu::Text(const char* key) const {
    const char* text = m_menu->GetStringTable().IsLoaded() ? m_menu->GetText(key) : nullptr;
    return text ? text : key;
}

void PauseMenu::LogMissing(int32 state) {
    const uint32 bit = 1u << uint32(state);
    if (m_missingLogged & bit) return;
    m_missingLogged |= bit;
    tbLog("PauseMenu: state %d has no screen of its own here; it ends at once\n", state);
}

bool PauseMenu::IsChallengeStage() const { return IsChallengeEnv(); }

bool PauseMenu::StartCloses() const {
    const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(m_playerIndex) : nullptr;
    if (!controller || controller->IsUsingPad()) return true;
    // On the keyboard "start" closes only while its first key differs from select's: while
    // they share it, that key selects the entry instead.
    return StartClosesOnKeyboard(controller->GetBindingCode("selectMenu", true, 0),
                                 controller->GetBindingCode("start", true, 0));
}

// ---- opening -------------------------------------------------------------------------------

int32 PauseMenu::FindPausePress() const {
    if (!tbInput::Exists()) return -1;
    const int32 players = std::max(1, g_sessionManager.GetPlayerCount());
    for (int32 p = 0; p < players; ++p) {
        const tbController* controller = tbInput::GetControllerForPlayer(p);
        if (controller && controller->ActionPressed("start") != 0.0f) return p;
    }
    const tbController* first = tbInput::GetControllerForPlayer(0);
    if (first && first->GetKeyDown(kKeyEscape) != 0.0f) return 0;
    return -1;
}

bool PauseMenu::CanPause() const {
    if (tbGameFlow::IsChangingState()) return false;
    // While a dialogue shows, Start is its skip to the end: the menu never opens over its lines,
    // nor on the press that has just skipped past them, whose pages stay until the dialogue's
    // next update clears them (a card match started by a line keeps its own pause).
    if (m_context != kContext_Cards && DialogueManager::GetInstance().GetLineCount() > 0) return false;
    if (m_context == kContext_Map || m_context == kContext_Cards) return true;
    if (!m_enabled) return false;
    const gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    // A scene that closes the menu gate (a flashback whose hero is a puppet) keeps Start for
    // its own skip prompt.
    return !world || (world->IsPauseAllowed() && world->IsMenuGateOpen() && !world->IsPaused());
}

void PauseMenu::Open(int32 player) {
    if (m_context == kContext_Stage || IsVersus()) {
        if (gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr) {
            world->SetPauseState(1, this);
            // The world holds the level and updates this menu in its place while it is open.
            world->SetPauseHold(true);
        }
        PauseGameSounds(true, true);
    }
    PlaySound(kPauseMenuSound_Open, kScene_Interface);
    m_playerIndex = player;
    m_menu->SetPlayers(uint32(player), 1);
    m_state.SetState(m_textOnly                             ? int32(kState_Main)
                     : m_context == kContext_BattlePractice ? int32(kState_Practice)
                                                            : int32(kState_Opening));
}

int32 PauseMenu::FindPausingPlayer(bool joinMode) {
    if (!tbInput::Exists() || !tbInput::GetDevice()) return -1;
    const tbControllerDevicePC* device = tbInput::GetDevice();
    const bool coop = PlayerUtil::IsCoop();
    const int32 players = std::max(1, g_sessionManager.GetPlayerCount());
    if (!joinMode && !coop && !IsVersus()) {
        // One player: a pad nobody holds that gave the latest input asks for the menu. While
        // the player's controller merges every channel, every pad is the player's.
        const tbController* first = tbInput::GetControllerForPlayer(0);
        if (!first || first->GetMergeAllChannels()) return -1;
        auto assigned = [&](int32 channel) {
            for (int32 p = 0; p < players; ++p)
                if (tbInput::GetPlayerChannel(p) == channel) return true;
            return false;
        };
        bool freePad = false;
        for (int32 c = 0; c < TB_CONTROLLERS_MAX; ++c)
            if (c != tbInput::kKeyboardChannel && device->IsPresent(c) && !assigned(c)) freePad = true;
        const int32 recent = tbInput::GetMostRecentChannel();
        if (freePad && recent >= 0 && recent != tbInput::kKeyboardChannel && !assigned(recent)) return 0;
        return -1;
    }
    if (!coop && !IsVersus()) return -1;
    int32 found = -1;
    for (int32 p = 0; p < players && p < kFirstComputerPlayer; ++p) {
        // A versus slot that no person plays holds no pad that could be lost.
        if (IsVersus() && (p >= BattleSettings::kSlotCount || !BattleSettings::IsSlotPlaying(p, false))) continue;
        const int32 channel = tbInput::GetPlayerChannel(p);
        if (channel < 0 || channel >= TB_CONTROLLERS_MAX || channel == tbInput::kKeyboardChannel) continue;
        // The controller's idle time counts from the last frame its channel had a pad.
        const tbController* controller = tbInput::GetController(channel);
        const uint32 bit = 1u << uint32(p);
        // A controller that merges every channel hears the keyboard too, which is never lost.
        if (device->IsPresent(channel) || !controller || controller->GetMergeAllChannels() ||
            controller->HadPadWithin(kLostControllerTime)) {
            m_lostReported &= ~bit;
            continue;
        }
        // While the menu is open a loss is answered once, not on every update it lasts.
        if (joinMode && (m_lostReported & bit)) continue;
        m_lostReported |= bit;
        found = p;
        m_controllerLost = true;
    }
    return found;
}

void PauseMenu::CheckOtherPlayerPause() {
    if (m_textOnly) return;
    const int32 player = FindPausingPlayer(true);
    if (player < 0) return;
    m_controllerLost = false;
    m_state.SetState(kState_BattleOptionsLeave);
    PlaySound(kPauseMenuSound_Back, kScene_Interface);
}

// ---- states --------------------------------------------------------------------------------

void PauseMenu::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    switch (state) {
        case kState_Closed:
            m_leavingPlayer = -1;
            if (m_textOnly) {
                m_pauseText.SetVisible(false);
                if (m_context == kContext_Stage && previous != kState_Closed) {
                    if (gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr) {
                        world->ClosePause();
                        world->SetPauseHold(false);
                    }
                    PauseGameSounds(false, true);
                }
                break;
            }
            m_playerIndicator->Show(false, m_playerIndex);
            m_menu->RemovePage("base");
            m_frame = nullptr;
            m_cursor->SetVisible(false);
            if ((previous == kState_Closing || previous == kState_Practice) && m_context != kContext_Map &&
                m_context != kContext_Cards && m_context != kContext_CardChallenge) {
                if (gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr) {
                    world->ClosePause();
                    world->SetPauseHold(false);
                }
                PauseGameSounds(false, m_context != kContext_StageExit);
            }
            break;
        case kState_Opening:
            MenuLayout::LoadPage(m_menu, "base");
            if (tbMenuItem* base = m_menu->FindItemById(1)) {
                m_frame = dynamic_cast<TiledRectAnim*>(base->FindComponent<tbMenuFrame>());
            }
            if (m_frame) m_frame->StartGrowRows();
            break;
        case kState_Closing:
            m_cursor->SetVisible(false);
            if (m_frame) m_frame->StartShrinkRows();
            m_playerIndicator->Show(false, m_playerIndex);
            break;
        case kState_Main: BuildMain(); break;
        case kState_Options:
            m_cursor->SetVisible(false);
            m_optionsMenu = new OptionsMenu(false, m_playerIndex,
                                            IsVersus() ? OptionsMenu::kMode_Battle : OptionsMenu::kMode_Story);
            m_optionsMenu->SetCardGame(m_context == kContext_Cards || m_context == kContext_CardChallenge);
            AddComponent(m_optionsMenu, true);
            break;
        case kState_Achievements: {
            m_cursor->SetVisible(false);
            // The feats fill the screen: the pause panel would lie over their list.
            if (m_frame) m_frame->SetVisible(false);
            const gkPauseHooks& hooks = gkPauseHooks::Get();
            if (hooks.createAchievements) m_achievements = hooks.createAchievements();
            if (!m_achievements) LogMissing(state);
            break;
        }
        case kState_BodySwap: {
            m_cursor->SetVisible(false);
            const gkPauseHooks& hooks = gkPauseHooks::Get();
            if (hooks.createBodySwap) m_bodySwap = hooks.createBodySwap();
            if (!m_bodySwap) LogMissing(state);
            break;
        }
        case kState_Confirm: BuildConfirm(); break;
        case kState_Moves:
        case kState_Practice:
        case kState_BattleOptions:
        case kState_BattleOptionsLeave: OpenBattleMenu(state); break;
        default:
            m_cursor->SetVisible(false);
            LogMissing(state);
            break;
    }
}

void PauseMenu::OpenBattleMenu(int32 state) {
    m_cursor->SetVisible(false);
    const gkPauseHooks& hooks = gkPauseHooks::Get();
    if (!m_battleMenu) {
        switch (state) {
            case kState_Moves:
                if (hooks.createBattleMoves) m_battleMenu = hooks.createBattleMoves(m_playerIndex);
                // The list's title stands where the plate's name does, and the list names its
                // players under their fighters: the plate gives way, as for the match's rules.
                m_playerIndicator->Show(false, m_playerIndex);
                break;
            case kState_Practice:
                if (hooks.createBattlePractice)
                    m_battleMenu = hooks.createBattlePractice(m_playerIndex, m_controllerLost);
                m_controllerLost = false;
                break;
            case kState_BattleOptions:
                if (hooks.createBattleOptions) m_battleMenu = hooks.createBattleOptions(m_playerIndex, 3, false);
                m_playerIndicator->Show(false, m_playerIndex);
                break;
            default: {
                // A lost or new controller: the sync asks every person for his pad again, and
                // while the pausing player's pad is there his cancel resumes the match.
                const bool present = tbInput::Exists() && tbInput::GetControllerForPlayer(m_playerIndex);
                if (hooks.createBattleOptions) m_battleMenu = hooks.createBattleOptions(m_playerIndex, 4, present);
                m_playerIndicator->Show(false, m_playerIndex);
                break;
            }
        }
    }
    if (m_battleMenu) {
        AddComponent(m_battleMenu, true);
    } else {
        LogMissing(state);
    }
}

void PauseMenu::UpdateBattleMenu(int32 state) {
    if (state == kState_Moves || state == kState_Practice) CheckOtherPlayerPause();
    if (m_state.IsStatePending()) return;
    const gkPauseHooks& hooks = gkPauseHooks::Get();
    const int32 menuState = (m_battleMenu && hooks.getBattleMenuState) ? hooks.getBattleMenuState(m_battleMenu) : 0;
    const int32 leave = (m_battleMenu && hooks.getBattleLeaveRequest) ? hooks.getBattleLeaveRequest(m_battleMenu) : 0;
    if (leave != 0) {
        m_leavingPlayer = leave;
        PlayerUtil::IsCoop() ? m_playerIndicator->Show(true, m_playerIndex)
                             : m_playerIndicator->Show(false, m_playerIndex);
        m_confirmKind = 9;
        m_state.SetState(kState_Confirm);
        return;
    }
    if (state == kState_Practice && menuState != 0) {
        // The indicator names the player once the practice menu has opened its page.
        m_playerIndicator->Show(menuState >= 3, m_playerIndex);
        m_playerIndicator->SetPosition(tbVector3(0.0f, menuState == 4 ? 8.7f : 10.4f, 1.5f));
    }
    if (menuState != 0) return;
    if (state == kState_Practice) {
        m_state.SetState(kState_Closed);
        return;
    }
    PlaySound(kPauseMenuSound_Back, kScene_Interface);
    m_state.SetState(kState_Main);
}

void PauseMenu::CloseBattleMenu() {
    if (!m_battleMenu) return;
    RemoveComponent(m_battleMenu);
    delete m_battleMenu;
    m_battleMenu = nullptr;
    m_playerIndicator->SetPosition(tbVector3(0.0f, kPauseMenuIndicatorY, 1.5f));
}

void PauseMenu::UpdateState() {
    const int32 state = m_state.GetState();
    switch (state) {
        case kState_Closed: UpdateClosed(); break;
        case kState_Opening: UpdateOpening(); break;
        case kState_Closing:
            if (!m_frame || !m_frame->IsAnimating()) m_state.SetState(kState_Closed);
            break;
        case kState_Main: UpdateMain(); break;
        case kState_Options:
            CheckOtherPlayerPause();
            if (m_state.IsStatePending()) break;
            if (!m_optionsMenu || m_optionsMenu->IsIdle()) {
                PlaySound(kPauseMenuSound_Back, kScene_Interface);
                m_state.SetState(kState_Main);
            }
            break;
        case kState_Achievements: UpdateAchievements(); break;
        case kState_BodySwap: UpdateBodySwap(); break;
        case kState_Confirm: break;
        case kState_Moves:
        case kState_Practice:
        case kState_BattleOptions:
        case kState_BattleOptionsLeave: UpdateBattleMenu(state); break;
        default: m_state.SetState(kState_Main); break;
    }
}

// Closed, the menu opens for the player who pressed pause or whose controller asks for it, or
// for the first player when the window lost its focus and the record says to pause then.
void PauseMenu::UpdateClosed() {
    if (m_context == kContext_StageExit || !m_menu->GetLayout()) return;
    m_controllerLost = false;
    int32 player = FindPausePress();
    if (!m_textOnly) {
        const int32 asking = FindPausingPlayer(false);
        if (asking >= 0) player = asking;
    }
    const bool possible = CanPause();
    if (possible) {
        g_holdOnFocusLoss = false;
        if (player < 0 && g_saveRecord.uPauseOnLostFocus != 0 && !tbMain::GetInstance().HasFocus()) {
            player = 0;
        }
    } else {
        g_holdOnFocusLoss = true;
    }
    if (m_enabled && player >= 0 && possible && !tbGameFlow::IsChangingState()) Open(player);
}

// Once the frame has opened, the page the context asks for comes up.
void PauseMenu::UpdateOpening() {
    if (m_frame && m_frame->IsAnimating()) return;
    if (m_context == kContext_StageExit) {
        m_state.SetState(kState_Confirm);
    } else if (m_controllerLost) {
        m_controllerLost = false;
        m_state.SetState(kState_BattleOptionsLeave);
    } else {
        m_state.SetState(m_context == kContext_BattlePractice ? int32(kState_Practice) : int32(kState_Main));
    }
}

// The text-only menu's select goes back to the splash screen.
void PauseMenu::UpdateMain() {
    if (m_state.GetUpdateCount() == kPauseMenuHoldFocusUpdate) g_holdOnFocusLoss = true;
    if (m_textOnly) {
        const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(m_playerIndex) : nullptr;
        if (controller && controller->ActionPressed("select") != 0.0f && !tbGameFlow::IsChangingState() &&
            !m_state.IsStatePending()) {
            tbGameFlow::ChangeState(Game::kSplashState, kTransition_BoxOpen, kTransition_BoxClose, -1.0f, -1.0f);
        }
        return;
    }
    CheckOtherPlayerPause();
}

void PauseMenu::UpdateAchievements() {
    CheckOtherPlayerPause();
    if (m_state.IsStatePending()) return;
    const gkPauseHooks& hooks = gkPauseHooks::Get();
    if (m_achievements) m_achievements->Update(m_dt);
    if (!m_achievements || (hooks.isAchievementsExiting && hooks.isAchievementsExiting(m_achievements))) {
        m_state.SetState(kState_Main);
    }
}

// A closed body-swap screen whose choice changed keeps it in the stored slot.
void PauseMenu::UpdateBodySwap() {
    if (m_state.IsStatePending()) return;
    const gkPauseHooks& hooks = gkPauseHooks::Get();
    if (m_bodySwap) m_bodySwap->Update(m_dt);
    if (m_bodySwap && !(hooks.isBodySwapClosed && hooks.isBodySwapClosed(m_bodySwap))) return;
    if (m_bodySwap && hooks.hasBodySwapChanged && hooks.hasBodySwapChanged(m_bodySwap)) KeepBodySwap();
    delete m_bodySwap;
    m_bodySwap = nullptr;
    m_state.SetState(kState_Main);
}

void PauseMenu::KeepBodySwap() {
    if (!g_saveManager.HasActiveSlot()) return;
    SaveData& stored = g_saveManager.GetSlot(g_saveManager.GetActiveSlotIndex());
    stored.uBodyType = g_saveSlot.uBodyType;
    // The second player's bodies are kept with the first's: the screen edits both.
    stored.uBodyTypeP2 = g_saveSlot.uBodyTypeP2;
    stored.uBodyTextType = g_saveSlot.uBodyTextType;
    stored.uBodyTextTypeNeutral = g_saveSlot.uBodyTextTypeNeutral;
    g_saveManager.Save(false);
}

void PauseMenu::OnExitState() {
    const int32 state = m_state.GetPreviousState();
    switch (state) {
        case kState_Main:
            m_menu->RemovePage("pause");
            m_menu->RemovePage("battlePause");
            break;
        case kState_Options:
            if (m_optionsMenu) {
                RemoveComponent(m_optionsMenu);
                delete m_optionsMenu;
                m_optionsMenu = nullptr;
            }
            g_saveManager.Save(true);
            break;
        case kState_Achievements:
            delete m_achievements;
            m_achievements = nullptr;
            if (m_frame) m_frame->SetVisible(true);
            break;
        case kState_BodySwap:
            delete m_bodySwap;
            m_bodySwap = nullptr;
            break;
        case kState_Moves:
        case kState_Practice:
        case kState_BattleOptions:
        case kState_BattleOptionsLeave: CloseBattleMenu(); break;
        case kState_Confirm:
            m_menu->RemovePage("confirm");
            m_menu->RemovePage("confirmStage");
            m_menu->RemovePage("confirm_ok");
            break;
        default: break;
    }
}

void PauseMenu::BuildMain() {
    const int32 previous = m_state.GetPreviousState();
    if (m_textOnly) {
        m_pauseText.SetVisible(true);
        return;
    }
    PlayerUtil::IsCoop() ? m_playerIndicator->Show(true, m_playerIndex) : m_playerIndicator->Show(false, m_playerIndex);
    if (previous == kState_Closed) MenuLayout::LoadPage(m_menu, "base");
    if (IsVersus()) {
        MenuLayout::LoadPage(m_menu, "battlePause");
        m_removed.clear();
        if (g_sessionManager.IsFlagSet(kDemoFlag)) m_removed = {27, 28, 29};
    } else {
        MenuLayout::LoadPage(m_menu, "pause");
        RemovalInputs in;
        in.context = m_context;
        in.heroType = SaveManager::GetSaveSlot().uPlayerType;
        in.pausingPlayer = m_playerIndex;
        in.demo = g_sessionManager.IsFlagSet(kDemoFlag);
        in.challenge = IsChallengeStage();
        in.coop = PlayerUtil::IsCoop();
        in.dreamState = tbGameFlow::GetState() == GAMESTATE_DREAM_SEQUENCE;
        in.noExtras = g_sessionManager.IsFlagSet(kNoExtrasFlag);
        m_removed = RemovalList(in);
    }
    for (uint32 id : m_removed) {
        if (m_menu->FindItemById(id)) m_menu->RemoveAction(id, true);
    }
    const uint32 first = IsVersus() ? 25 : 3;
    for (uint32 id = first; id <= 30; ++id) {
        tbMenuItem* item = m_menu->FindItemById(id);
        const f32 shift = ShiftFor(id, m_removed);
        if (!item || shift == 0.0f) continue;
        m_menu->MoveItemVisual(id, tbVector3(0.0f, shift, 0.0f));
    }
    if (!IsVersus()) {
        if (!m_allowExitToMap) {
            if (m_menu->FindItemById(11)) m_menu->RemoveAction(11, true);
        } else if (SaveManager::GetSaveSlot().uPlayerType == 2) {
            if (tbMenuItem* item = m_menu->FindItemById(11)) item->SetText(Text("pause_exitMapDevedid"));
        }
    }
    m_cursor->SetVisible(true);
    uint32 select = first;
    switch (previous) {
        case kState_Confirm: select = uint32(m_confirmKind); break;
        case kState_Options: select = IsVersus() ? 27 : 5; break;
        case kState_Achievements: select = IsVersus() ? 28 : 7; break;
        case kState_BodySwap: select = 6; break;
        case kState_Moves: select = 26; break;
        case kState_BattleOptions: select = 29; break;
        default: break;
    }
    if (!m_menu->FindActionById(select)) select = first;
    m_menu->SetSelection(select, true, false);
}

void PauseMenu::BuildConfirm() {
    const char* page = "confirm";
    if (m_confirmKind == 9) {
        MenuLayout::LoadPage(m_menu, page);
        const int32 leaving = (m_leavingPlayer >= 0 ? m_leavingPlayer : m_playerIndex) + 1;
        char text[256];
        // The text's placeholders are checked: a broken translation shows the bare text.
        if (!TextFormat::Format(text, sizeof text, Text("pause_leavegame_confirm"), {leaving, leaving})) {
            std::strncpy(text, Text("pause_leavegame_confirm"), sizeof text - 1);
            text[sizeof text - 1] = '\0';
        }
        if (tbMenuItem* item = m_menu->FindItemById(15)) item->SetText(text);
    } else if (m_confirmKind == 12 && !m_giveUpForfeits) {
        page = "confirm_ok";
        MenuLayout::LoadPage(m_menu, page);
    } else if (m_confirmKind == 12) {
        MenuLayout::LoadPage(m_menu, page);
        std::string text = Text("exit_confirm");
        // In the card match giving up asks without the forfeit line.
        if (tbGameFlow::GetState() != GAMESTATE_ZVK_HOUSE) text += std::string("\n\n") + Text("pause_confirm_giveup");
        if (tbMenuItem* item = m_menu->FindItemById(15)) item->SetText(text.c_str());
    } else {
        if (m_confirmKind != 12 && m_confirmKind != 30 &&
            (m_context == kContext_Stage || m_context == kContext_StageExit) && !IsChallengeStage()) {
            page = "confirmStage";
        }
        MenuLayout::LoadPage(m_menu, page);
    }
    m_cursor->SetVisible(true);
    const uint32 no = std::strcmp(page, "confirmStage") == 0 ? 20 : std::strcmp(page, "confirm_ok") == 0 ? 23 : 16;
    m_menu->SetSelection(no, true, false);
}

// ---- implementor ---------------------------------------------------------------------------

bool PauseMenu::CanChangeSelection(uint32, uint32) {
    const int32 state = m_state.GetState();
    return state == kState_Main || state == kState_Confirm;
}

void PauseMenu::OnSelectAction(uint32 id) {
    if (m_optionsMenu) return;
    const int32 state = m_state.GetState();
    if (state != kState_Main && state != kState_Confirm) return;
    const int32 previous = m_state.GetPreviousState();
    const bool justLeft = m_state.GetTimeInState() < kReopenDelay;
    int32 sound = kPauseMenuSound_Forward;
    switch (id) {
        case 3:
        case 25:
            m_state.SetState(kState_Closing);
            sound = kPauseMenuSound_Back;
            break;
        case 5:
        case 27: m_state.SetState(kState_Options); break;
        case 6:
            if (previous == kState_BodySwap && justLeft) return;
            m_state.SetState(kState_BodySwap);
            break;
        case 7:
        case 28:
            if (previous == kState_Achievements && justLeft) return;
            m_state.SetState(kState_Achievements);
            break;
        case 26: m_state.SetState(kState_Moves); break;
        case 29: m_state.SetState(kState_BattleOptions); break;
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 30:
            m_confirmKind = int32(id);
            m_state.SetState(kState_Confirm);
            break;
        case 16:
        case 20:
            Back();
            sound = kPauseMenuSound_Back;
            break;
        case 17:
        case 21:
            Confirmed();
            if (m_confirmKind == 9 || m_confirmKind == 14) return;
            break;
        case 23: m_state.SetState(kState_Main); break;
        default: return;
    }
    PlaySound(sound, kScene_Interface);
}

void PauseMenu::Back() {
    if (m_context == kContext_StageExit) {
        m_state.SetState(kState_Closing);
        return;
    }
    // A leave asked from a versus sub-menu that is refused goes back to it.
    const int32 previous = m_state.GetPreviousState();
    if (previous == kState_Moves || previous == kState_BattleOptions || previous == kState_BattleOptionsLeave) {
        m_state.SetState(previous);
        return;
    }
    m_state.SetState(kState_Main);
}

void PauseMenu::Confirmed() {
    switch (m_confirmKind) {
        case 8:
            tbGameFlow::ChangeState(tbGameFlow::GetState(), kTransition_SidesOpen, kTransition_BoxClose, -1.0f, -1.0f);
            break;
        case 9:
            if (IsVersus()) {
                // A versus fighter has no stage to leave: the session returns to one player.
                tbLog("PauseMenu: a versus player leaves without the stage exit\n");
            }
            PlayerUtil::SetupSinglePlayerSession();
            m_playerIndicator->Show(false, m_playerIndex);
            m_state.SetState(kState_Closing);
            if (tbGameFlow::GetState() == GAMESTATE_MENU_LEVELMAP) {
                tbGameFlow::ChangeState(GAMESTATE_MENU_LEVELMAP, kTransition_SidesOpen, kTransition_BoxClose, -1.0f,
                                        -1.0f);
            }
            break;
        case 10:
            tbGameFlow::ChangeState(GAMESTATE_MENU_CHALLENGE, kTransition_SidesOpen, kTransition_BoxClose, -1.0f,
                                    -1.0f);
            break;
        case 11: {
            // The stage's unsaved progress is dropped: the stored slot becomes the working one.
            g_saveManager.RevertSlot();
            g_sessionManager.GetJoinRecord(0).m_moneyMultiplier = 0;
            const bool tower = SaveManager::GetSaveSlot().uPlayerType == 2;
            tbGameFlow::ChangeState(tower ? GAMESTATE_TOWER_HUB : GAMESTATE_MENU_LEVELMAP, kTransition_BoxOpen,
                                    kTransition_BoxClose, -1.0f, -1.0f);
            break;
        }
        case 12:
            m_giveUpRequested = true;
            m_state.SetState(kState_Closing);
            break;
        case 13:
            tbGameFlow::ChangeState(GAMESTATE_MENU_TITLE, kTransition_SidesOpen, kTransition_BoxClose, -1.0f, -1.0f);
            break;
        case 14: tbMain::RequestQuit(); break;
        case 30: BattleUnlocks::LeaveThroughReveal(GAMESTATE_BATTLE_SETUP); break;
        default: m_state.SetState(kState_Main); break;
    }
}

void PauseMenu::OnSecondaryAction(uint32) {
    if (m_optionsMenu || m_textOnly) return;
    const int32 state = m_state.GetState();
    if (state == kState_Main && m_state.GetTimeInState() > kBackDelay) {
        PlaySound(kPauseMenuSound_Back, kScene_Interface);
        m_state.SetState(kState_Closing);
    } else if (state == kState_Confirm) {
        PlaySound(kPauseMenuSound_Back, kScene_Interface);
        Back();
    }
}

void PauseMenu::OnCancelAction(uint32) {
    const int32 state = m_state.GetState();
    if (m_textOnly) {
        if (state == kState_Main && m_state.GetTimeInState() > kTextOnlyStartDelay) {
            PlaySound(kPauseMenuSound_Back, kScene_Interface);
            m_state.SetState(kState_Closed);
        }
        return;
    }
    if (m_optionsMenu && !m_optionsMenu->CanCancelFromOwner()) return;
    const int32 previous = m_state.GetPreviousState();
    if ((previous == kState_Achievements || previous == kState_BodySwap) && m_state.GetUpdateCount() <= 1) return;
    if ((state == kState_Main || state == kState_Confirm) && !StartCloses() && IsStartKeyPressed()) {
        // The keyboard's Return is both start and select here: the menu hands it over as start,
        // which would leave it dead, so it picks the chosen entry (or answer) as select would.
        OnSelectAction(m_menu->GetSelectedId());
        return;
    }
    if (state == kState_Options || (state == kState_Main && StartCloses())) {
        PlaySound(kPauseMenuSound_Back, kScene_Interface);
        m_state.SetState(kState_Closing);
    }
}

bool PauseMenu::IsStartKeyPressed() const {
    const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(m_playerIndex) : nullptr;
    return controller && controller->ActionPressed("start") != 0.0f && controller->ActionPressed("cancelMenu") == 0.0f;
}
