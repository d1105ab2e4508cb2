#include "frontend/BattlePauseOptions.h"

#include "framework/CornerCursor.h"
#include "framework/MenuSound.h"
#include "framework/TiledRectAnim.h"
#include "frontend/BattleOptionObject.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "menus/MenuLayout.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuFrame.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

BattlePauseOptions::BattlePauseOptions(bool framed, int32 player, int32 openState)
    : BattlePauseSubMenu(framed, player, "BattlePauseOptions", kLayout), m_openState(openState) {
    m_cursor = AddMenuCursor();
    MenuLayout::LoadPage(m_menu, "base");

    if (player >= 0 && tbInput::Exists()) m_pausingController = tbInput::GetControllerForPlayer(player);
    m_sync.CaptureChannels();
    m_state.SetState(framed ? int32(kState_Opening) : m_openState);
}

BattlePauseOptions::~BattlePauseOptions() { m_sync.Close(); }

BattleOptionObject* BattlePauseOptions::GetRow(int32 index) const {
    return dynamic_cast<BattleOptionObject*>(m_menu->FindItemById(kFirstRowId + uint32(index)));
}

// ---- states --------------------------------------------------------------------------------

void BattlePauseOptions::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Opening:
            m_menu->SetEnabled(false);
            FindFrame(kFrameItem);
            if (m_frame) m_frame->StartGrowRows();
            break;
        case kState_Closing:
            m_menu->SetEnabled(false);
            if (m_frame) m_frame->StartShrinkRows();
            break;
        case kState_Options: BuildOptions(); break;
        case kState_SyncSetUp:
            MenuLayout::LoadPage(m_menu, "sync");
            m_menu->SetEnabled(false);
            m_cursor->SetVisible(false);
            m_sync.Open(m_menu, this);
            break;
        case kState_SyncWait: AskNextPlayer(); break;
        case kState_SyncAssigned:
            m_menu->SetEnabled(false);
            m_sync.ShowFull();
            break;
        default: break;
    }
}

void BattlePauseOptions::BuildOptions() {
    MenuLayout::LoadPage(m_menu, "options");
    m_menu->SetEnabled(true);
    if (tbMenuItem* back = m_menu->FindItemById(kReturnItem)) {
        if (!m_menu->FindActionById(kReturnItem)) back->AddComponent(new tbMenuAction(m_menu, kReturnItem), true);
    }
    uint32 above = m_menu->FindActionById(kReturnItem) ? kReturnItem : 0;
    for (int32 k = 0; k < kRowCount; ++k) {
        const uint32 id = kFirstRowId + uint32(k);
        auto* row = new BattleOptionObject(nullptr, m_menu, id, tbVector3(kRowX, kRowTop - kRowStep * f32(k), 0.0f), k);
        row->SetPage("options");
        m_menu->AddItem(row);
        if (above) m_menu->AppendAction(id, above, kMenuInput_Down, kMenuInput_Up);
        above = id;
    }
    m_menu->SetSelection(m_menu->FindActionById(kReturnItem) ? kReturnItem : kFirstRowId, true, false);
    m_cursor->SetVisible(true);
}

void BattlePauseOptions::AskNextPlayer() {
    m_menu->SetEnabled(false);
    const int32 limit = ControllerSync::GetPlayerLimit();
    int32 i = m_sync.GetCurrentPlayer();
    for (; i < limit; ++i) {
        if (ControllerSync::IsHumanPlayer(i)) break;
        PlaySound(kSound_Back);
    }
    if (i >= limit) {
        Close();
        return;
    }
    m_sync.Ask(i, i > 0 || m_cancelToResume);
}

void BattlePauseOptions::UpdateState() {
    if (m_sync.GetCurrentPlayer() > 0 || !m_pausingController || ControllerSync::IsConnected(m_pausingController)) {
        m_cancelToResume = false;
    }
    if (UpdateFrameStates(m_openState)) return;
    switch (m_state.GetState()) {
        case kState_SyncSetUp: m_state.SetState(kState_SyncWait); break;
        case kState_SyncAssigned:
            if (m_state.GetTimeInState() > ControllerSync::kAssignPause) m_state.SetState(kState_SyncWait, true);
            break;
        case kState_SyncWait: UpdateWait(); break;
        default: break;
    }
}

void BattlePauseOptions::UpdateWait() {
    m_menu->SetEnabled(false);
    const bool listen = m_sync.GetCurrentPlayer() > 0 || m_cancelToResume;
    const tbController* listener = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (m_cancelToResume && m_pausingController) listener = m_pausingController;
    switch (m_sync.Poll(m_dt, listen, listener)) {
        case ControllerSync::kEvent_Cancel:
            if (m_cancelToResume && m_sync.GetCurrentPlayer() == 0) {
                m_state.SetState(kState_Idle);
                return;
            }
            PlaySound(kSound_Back);
            m_sync.StepBack();
            m_state.SetState(kState_SyncWait, true);
            break;
        case ControllerSync::kEvent_Select:
            // Only co-op play lets a player leave; a versus fighter stays in the match.
            if (!ControllerSync::IsBattle()) m_leaveRequest = m_sync.GetCurrentPlayer();
            break;
        case ControllerSync::kEvent_Assigned:
            PlaySound(kSound_Assign);
            m_state.SetState(kState_SyncAssigned, true);
            break;
        default: break;
    }
}

void BattlePauseOptions::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    if (left == kState_Options) {
        m_menu->RemovePage("options");
    } else if (left == kState_SyncWait || left == kState_SyncAssigned) {
        m_menu->RemovePage("sync_switch");
        if (next != kState_SyncWait && next != kState_SyncAssigned) {
            m_sync.Close();
            m_menu->RemovePage("sync");
        }
    }
}

// ---- implementor ---------------------------------------------------------------------------

void BattlePauseOptions::OnSelectAction(uint32 id) {
    if (id != kReturnItem) return;
    Close();
    PlaySound(kSound_Back);
}

void BattlePauseOptions::OnSecondaryAction(uint32) {
    if (m_state.GetState() != kState_Options) return;
    PlaySound(kSound_Back);
    Close();
}
