#include "frontend/BattlePracticeMenu.h"

#include "app/tbGameFlow.h"
#include "framework/CornerCursor.h"
#include "framework/GameStateTable.h"
#include "framework/MenuSound.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnim.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "frontend/BattleMovesMenu.h"
#include "frontend/BattlePracticeOption.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "menus/MenuLayout.h"
#include "menus/OptionsMenu.h"
#include "objects/Bomb.h"
#include "pickups/ItemPickup.h"
#include "render/tbRenderPass.h"
#include "scene/tbActor.h"
#include "scene/tbTransformFollowerComponent.h"
#include "system/tbPlatform.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuFrame.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "versus/BattleUnlocks.h"

namespace {

constexpr int32 kPracticeEnemySlot = 1;
constexpr f32 kPracticeRestartFade = 0.6f;

bool PracticeWideLanguage() {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    return language == 1 || language == 2 || language == 3;
}

BattleManager* PracticeBattle() {
    return g_currentEnv ? dynamic_cast<BattleManager*>(g_currentEnv->GetBattleManager()) : nullptr;
}

gkEnvPlayer* PracticeBattlePlayer(int32 slot) {
    BattleManager* battle = PracticeBattle();
    return (battle && slot >= 0 && slot < BattleManager::kPlayerMax) ? battle->GetPlayer(slot) : nullptr;
}

}  // namespace

uint32 BattlePracticeMenu::s_lastSelection = BattlePracticeMenu::kDefaultSelection;
int32 BattlePracticeMenu::s_lastPage = BattlePracticeMenu::kState_Options;

BattlePracticeMenu::BattlePracticeMenu(bool framed, int32 player, int32)
    : BattlePauseSubMenu(framed, player, "BattlePracticeMenu", kLayout),
      m_openState(s_lastPage == kState_MoveList ? int32(kState_MoveList) : int32(kState_Options)),
      m_hazardsAtOpening(BattleSettings::GetHazardOption()), m_player(player < 0 ? 0 : player) {
    m_cursor = AddMenuCursor();
    m_menu->SetStartCancels(true);
    m_wide = PracticeWideLanguage();
    MenuLayout::LoadPage(m_menu, m_wide ? "base_wide" : "base");
    m_state.SetState(framed ? int32(kState_Opening) : m_openState);
}

BattlePracticeMenu::~BattlePracticeMenu() {
    m_sync.Close();
    SetEnemyLevel();
}

bool BattlePracticeMenu::IsSecondPlayerControl() const {
    return BattleSettings::GetPracticeOptions().control == BattleSettings::kPracticeControl_SecondPlayer;
}

void BattlePracticeMenu::SetEnemyLevel() {
    const BattleSettings::PracticeOptions& p = BattleSettings::GetPracticeOptions();
    if (BattleSettings::Slot* enemy = BattleSettings::GetSlot(kPracticeEnemySlot)) {
        enemy->computerLevel = p.control == BattleSettings::kPracticeControl_Computer ? p.difficulty + 1 : 0;
    }
}

BattlePracticeOption* BattlePracticeMenu::GetRow(int32 kind) const {
    return dynamic_cast<BattlePracticeOption*>(m_menu->FindItemById(kFirstRowId + uint32(kind)));
}

void BattlePracticeMenu::MoveItems(uint32 first, uint32 last, f32 dx) {
    for (uint32 id = first; id <= last; ++id) {
        if (m_menu->FindItemById(id)) m_menu->MoveItemVisual(id, tbVector3(dx, 0.0f, 0.0f));
    }
}

// ---- spawning and joining ------------------------------------------------------------------

bool BattlePracticeMenu::CanSpawnItem() const {
    gkEnvPlayer* first = PracticeBattlePlayer(0);
    tbActor* actor = first ? first->GetActor() : nullptr;
    tbEnv* env = actor ? actor->GetEnv() : nullptr;
    if (!env) return false;
    const uint32 lying = env->CountActorsByType(kPickupTypeKey) + env->CountActorsByType(Bomb::kTypeKey);
    return lying < uint32(kArenaItemMax);
}

int32 BattlePracticeMenu::FindJoiningPlayer() const {
    int32 found = -1;
    const int32 count = g_sessionManager.GetPlayerCount();
    for (int32 i = 0; i < count && i < TB_CONTROLLERS_MAX; ++i) {
        if (!g_sessionManager.IsPlayerJoined(i)) continue;
        const bool human = !(BattleSettings::GetSlot(i) && BattleSettings::GetSlot(i)->computerLevel > 0);
        if (!human && !IsSecondPlayerControl()) continue;
        if (!ControllerSync::IsConnected(tbInput::Exists() ? tbInput::GetControllerForPlayer(i) : nullptr)) continue;
        found = i;
    }
    return found;
}

void BattlePracticeMenu::CheckJoin() {
    if (FindJoiningPlayer() < 0) return;
    m_state.SetState(kState_SyncSetUp);
    PlaySound(kSound_Back);
}

// ---- states --------------------------------------------------------------------------------

void BattlePracticeMenu::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Opening:
            m_menu->SetEnabled(false);
            FindFrame(m_wide ? 2 : 1);
            if (m_frame) m_frame->StartGrowRows();
            break;
        case kState_Closing:
            m_menu->SetEnabled(false);
            m_cursor->SetVisible(false);
            if (m_frame) m_frame->StartShrinkRows();
            break;
        case kState_Options: BuildOptions(); break;
        case kState_OptionsMenu:
            m_language = tbPlatform::GetInstance().GetLanguage();
            m_menu->SetEnabled(false);
            m_cursor->SetVisible(false);
            if (m_frame) m_frame->SetHidden(false);
            m_optionsMenu = new OptionsMenu(false, m_player, OptionsMenu::kMode_Battle);
            AddComponent(m_optionsMenu, true);
            break;
        case kState_Quit:
            MenuLayout::LoadPage(m_menu, "quit");
            m_menu->SetEnabled(true);
            if (m_wide) MoveItems(9, 13, -kWideShift);
            m_menu->SetSelection(kQuitBack, true, false);
            m_cursor->SetVisible(true);
            break;
        case kState_SyncSetUp:
            MenuLayout::LoadPage(m_menu, "sync");
            m_menu->SetEnabled(false);
            m_cursor->SetVisible(false);
            m_sync.CaptureChannels();
            m_sync.Open(m_menu, this);
            break;
        case kState_SyncWait: AskNext(); break;
        case kState_SyncAssigned:
            m_menu->SetEnabled(false);
            m_sync.ShowFull();
            break;
        case kState_MoveList:
            s_lastPage = kState_MoveList;
            m_menu->SetEnabled(false);
            m_cursor->SetVisible(false);
            if (!m_moves) {
                m_moves = new BattleMovesMenu(false, m_player, BattleMovesMenu::kState_List);
                AddComponent(m_moves, true);
            }
            break;
        default: break;
    }
}

void BattlePracticeMenu::BuildOptions() {
    BattleSettings::ResetControllers();
    s_lastPage = kState_Options;
    MenuLayout::LoadPage(m_menu, "options");
    m_menu->SetEnabled(true);
    if (m_wide) MoveItems(4, 7, -kWideShift);
    if (tbMenuItem* resume = m_menu->FindItemById(kResumeItem)) {
        if (!m_menu->FindActionById(kResumeItem)) resume->AddComponent(new tbMenuAction(m_menu, kResumeItem), true);
    }
    const tbMenuItem* anchor = m_menu->FindItemById(kAnchorItem);
    const tbVector3 at = anchor ? anchor->GetVisualPosition() : tbVector3(-8.0f, 3.2f, 0.0f);
    uint32 above = m_menu->FindActionById(kAnchorItem) ? kAnchorItem : 0;
    for (int32 k = 0; k < kRowCount; ++k) {
        const uint32 id = kFirstRowId + uint32(k);
        auto* row =
            new BattlePracticeOption(this, m_menu, id, k, m_wide, at - tbVector3(0.0f, kRowStep * f32(k + 1), 0.0f));
        row->SetPage("options");
        m_menu->AddItem(row);
        if (above) m_menu->AppendAction(id, above, kMenuInput_Down, kMenuInput_Up);
        above = id;
    }
    uint32 select = s_lastSelection;
    if (!m_menu->FindActionById(select)) select = kDefaultSelection;
    if (!m_menu->FindActionById(select)) select = kFirstRowId;
    m_menu->SetSelection(select, true, false);
    m_cursor->SetVisible(true);
    m_player2Synced = BattleSettings::GetPracticeOptions().control != BattleSettings::kPracticeControl_Computer;
}

void BattlePracticeMenu::AskNext() {
    m_menu->SetEnabled(false);
    const bool fromAssignment = m_state.GetPreviousState() == kState_SyncAssigned;
    if (fromAssignment && !m_joinBoth) {
        m_state.SetState(kState_Options);
        return;
    }
    int32 index = 1;
    if (!fromAssignment && !m_joinBoth) {
        // The first player keeps his pad: only the opponent's is asked for.
        m_sync.SetCurrentPlayer(0);
        if (m_sync.GetAssignedCount() == 0) m_sync.Assign(tbInput::Exists() ? tbInput::GetPlayerChannel(0) : -1);
    } else if (!fromAssignment) {
        index = 0;
    }
    m_sync.Ask(index, index + 1 >= 2);
}

void BattlePracticeMenu::UpdateSync() {
    m_menu->SetEnabled(false);
    const bool listen = m_sync.GetCurrentPlayer() > 0;
    const tbController* listener = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    switch (m_sync.Poll(m_dt, listen, listener)) {
        case ControllerSync::kEvent_Cancel:
            if (!m_joinBoth && m_sync.GetCurrentPlayer() <= 1) {
                // Nobody before the opponent is asked here: the cancel gives him back to the computer.
                OnSecondaryAction(0);
                return;
            }
            PlaySound(kSound_Back);
            m_sync.StepBack();
            m_state.SetState(kState_SyncWait, true);
            break;
        case ControllerSync::kEvent_Assigned: {
            int32 expected = 0;
            for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) {
                if (BattleSettings::IsSlotPlaying(i, IsSecondPlayerControl())) ++expected;
            }
            const int32 current = m_sync.GetCurrentPlayer();
            if (current >= 2 || (m_joinBoth && current == expected)) m_joinBoth = false;
            PlaySound(kSound_Forward);
            m_state.SetState(kState_SyncAssigned, true);
            break;
        }
        default: break;
    }
}

void BattlePracticeMenu::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Opening:
            if (!IsFrameDone()) break;
            m_state.SetState(m_joinBoth ? int32(kState_SyncSetUp) : m_openState);
            break;
        case kState_Closing:
            if (!IsFrameDone()) break;
            if (m_frame) m_frame->SetHidden(false);
            ApplySettings();
            m_state.SetState(kState_Idle);
            break;
        case kState_Options:
            if (IsSecondPlayerControl() && !m_player2Synced) {
                m_player2Synced = true;
                m_state.SetState(kState_SyncSetUp);
            } else if (!IsSecondPlayerControl()) {
                m_player2Synced = false;
                SetEnemyLevel();
            }
            break;
        case kState_OptionsMenu:
            if (tbPlatform::GetInstance().GetLanguage() != m_language) {
                m_language = tbPlatform::GetInstance().GetLanguage();
                m_menu->RefreshTexts();
            }
            CheckJoin();
            if (m_state.IsStatePending()) break;
            if (!m_optionsMenu || m_optionsMenu->IsIdle()) {
                PlaySound(kSound_Back);
                m_state.SetState(kState_Options);
            }
            break;
        case kState_Quit: CheckJoin(); break;
        case kState_SyncSetUp: m_state.SetState(kState_SyncWait); break;
        case kState_SyncWait: UpdateSync(); break;
        case kState_SyncAssigned:
            if (m_state.GetTimeInState() > ControllerSync::kAssignPause) m_state.SetState(kState_SyncWait, true);
            break;
        case kState_MoveList:
            CheckJoin();
            if (m_state.IsStatePending()) break;
            if (!m_moves || m_moves->IsIdle()) {
                PlaySound(kSound_Back);
                m_state.SetState(kState_Options);
            }
            break;
        default: break;
    }
}

void BattlePracticeMenu::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    switch (left) {
        case kState_Options: m_menu->RemovePage("options"); break;
        case kState_OptionsMenu:
            g_saveManager.Save(false);
            if (m_optionsMenu) {
                RemoveComponent(m_optionsMenu);
                delete m_optionsMenu;
                m_optionsMenu = nullptr;
            }
            if (m_frame) m_frame->SetHidden(true);
            break;
        case kState_Quit: m_menu->RemovePage("quit"); break;
        case kState_SyncWait:
        case kState_SyncAssigned:
            m_menu->RemovePage("sync_switch");
            if (next != kState_SyncWait && next != kState_SyncAssigned) {
                m_sync.Close();
                m_menu->RemovePage("sync");
            }
            break;
        case kState_MoveList:
            if (m_moves) {
                RemoveComponent(m_moves);
                delete m_moves;
                m_moves = nullptr;
            }
            break;
        default: break;
    }
}

// ---- closing -------------------------------------------------------------------------------

void BattlePracticeMenu::ApplySettings() {
    const BattleSettings::PracticeOptions& p = BattleSettings::GetPracticeOptions();
    SetEnemyLevel();
    const int32 level = BattleSettings::GetSlot(kPracticeEnemySlot)->computerLevel;
    m_restarted = BattleSettings::GetHazardOption() != m_hazardsAtOpening;
    if (m_restarted) {
        tbGameFlow::ChangeState(tbGameFlow::GetState(), kTransition_BoxOpen, kTransition_BoxClose, kPracticeRestartFade,
                                kPracticeRestartFade);
        m_hazardsAtOpening = BattleSettings::GetHazardOption();
        BattleSettings::RecordPlayerChannels();
    }
    BattleManager* battle = PracticeBattle();
    for (int32 slot = 0; slot < 2; ++slot) {
        BattleSettings::Slot* record = BattleSettings::GetSlot(slot);
        int32& chosen = BattleSettings::GetPracticeOptions().chosen[slot];
        if (chosen != BattleSettings::kNoCharacter && chosen != record->activeCharacter &&
            BattleSettings::GetCharacterAvailability(chosen) == BattleSettings::kAvailable &&
            PracticeBattlePlayer(slot)) {
            record->team = -1;
            if (m_restarted) {
                record->character = chosen;
                record->activeCharacter = chosen;
            } else if (battle) {
                battle->RespawnPlayer(slot, chosen);
            }
        }
        // A change that could not be made is undone: the menu shows the fighter that plays.
        if (record->activeCharacter != BattleSettings::kNoCharacter) chosen = record->activeCharacter;
    }
    if (battle && PracticeBattlePlayer(kPracticeEnemySlot)) {
        battle->SetComputerBrain(kPracticeEnemySlot, level,
                                 BattleSettings::GetSlot(kPracticeEnemySlot)->activeCharacter);
    }
    if (!m_restarted) SpawnItems();
    for (int32& slot : BattleSettings::GetPracticeOptions().itemSlots) slot = -1;
    (void)p;
}

void BattlePracticeMenu::SpawnItems() {
    gkEnvPlayer* anchor = PracticeBattlePlayer(0);
    if (m_player > 0 && PracticeBattlePlayer(m_player)) anchor = PracticeBattlePlayer(m_player);
    tbActor* actor = anchor ? anchor->GetActor() : nullptr;
    tbEnv* env = actor ? actor->GetEnv() : nullptr;
    if (!env) return;
    const f32 facing = actor->IsFacingLeft() ? -1.0f : 1.0f;
    const BattleSettings::PracticeOptions& p = BattleSettings::GetPracticeOptions();
    for (int32 i = 0; i < BattleSettings::kPracticeItemSlots; ++i) {
        const int32 type = p.itemSlots[i];
        if (type < 1) continue;
        const tbVector3 at =
            actor->GetPosition() + tbVector3(facing * (kSpawnAhead + kSpawnStep * f32(i)), kSpawnHeight, 0.0f);
        if (type == BattlePracticeOption::kType_Bomb || type == BattlePracticeOption::kType_SuperBomb) {
            const int32 kind = type == BattlePracticeOption::kType_Bomb ? Bomb::kKind_Plain : Bomb::kKind_Big;
            auto* bomb = new Bomb(env, nullptr, at, true, -1, kind);
            env->AddActor(bomb);
            bomb->Activate();
        } else {
            auto* item = new ItemPickup(env, nullptr, at, type);
            env->AddActor(item);
            item->HopOut();
        }
    }
}

void BattlePracticeMenu::Leave(uint32 id) {
    s_lastPage = kState_Options;
    if (id == kQuitFighters) BattleSettings::GetOptions().setupReturn = 0;
    if (id == kQuitMode) BattleSettings::GetOptions().setupReturn = -1;
    BattleUnlocks::LeaveThroughReveal(id == kQuitTitle ? GAMESTATE_BATTLE_TITLE : GAMESTATE_BATTLE_SETUP);
    PlaySound(kSound_Forward);
}

// ---- implementor ---------------------------------------------------------------------------

bool BattlePracticeMenu::CanChangeSelection(uint32 currentId, uint32 newId) {
    if (m_state.GetState() == kState_Closing) return false;
    BattlePracticeOption* row = dynamic_cast<BattlePracticeOption*>(m_menu->FindItemById(newId));
    if (!row || row->IsEnabled()) return true;
    // A grey row is passed over in the direction the cursor went.
    const tbMenuAction* action = m_menu->FindActionById(newId);
    const uint32 onward = action ? action->GetTarget(newId > currentId ? kMenuInput_Down : kMenuInput_Up) : 0;
    if (onward && onward != currentId) m_menu->SetSelection(onward, false, false);
    return false;
}

void BattlePracticeMenu::OnSelectAction(uint32 id) {
    switch (id) {
        case kResumeItem:
            Close();
            PlaySound(kSound_Back);
            break;
        case kMovesItem:
            m_state.SetState(kState_MoveList);
            PlaySound(kSound_Forward);
            break;
        case kOptionsItem:
            m_state.SetState(kState_OptionsMenu);
            PlaySound(kSound_Forward);
            break;
        case kQuitItem:
            m_state.SetState(kState_Quit);
            PlaySound(kSound_Forward);
            break;
        case kQuitBack:
            m_state.SetState(kState_Options);
            PlaySound(kSound_Back);
            break;
        case kQuitFighters:
        case kQuitMode:
        case kQuitTitle: Leave(id); break;
        default: break;
    }
}

void BattlePracticeMenu::OnSecondaryAction(uint32) {
    switch (m_state.GetState()) {
        case kState_Options:
            // The opponent's new player must take a pad before the menu may close.
            if (IsSecondPlayerControl() && !m_player2Synced) return;
            PlaySound(kSound_Back);
            Close();
            break;
        case kState_Quit:
            PlaySound(kSound_Back);
            m_state.SetState(kState_Options);
            break;
        case kState_SyncSetUp:
        case kState_SyncWait:
            BattleSettings::GetPracticeOptions().control = BattleSettings::kPracticeControl_Computer;
            PlaySound(kSound_Back);
            m_state.SetState(kState_Options);
            break;
        default: break;
    }
}

void BattlePracticeMenu::OnSelectionChanged(uint32 id) {
    if (m_state.GetState() == kState_Options) s_lastSelection = id;
}

void BattlePracticeMenu::OnCancelAction(uint32) {
    const int32 state = m_state.GetState();
    if (state != kState_Options && state != kState_MoveList) return;
    if (IsSecondPlayerControl() && !m_player2Synced) return;
    PlaySound(kSound_Back);
    Close();
}
