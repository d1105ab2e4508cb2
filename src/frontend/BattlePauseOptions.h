#pragma once

#include "core/tbTypes.h"
#include "frontend/BattlePauseSubMenu.h"
#include "frontend/ControllerSync.h"

class BattleOptionObject;
class CornerCursor;
class tbController;

/// What the pause menu of a versus match (or of co-op play) opens beside its own page: the
/// review of the match's rules, or the controller sync that gives every person the pad he
/// presses. In co-op play a player asked in the sync may ask to leave instead.
class BattlePauseOptions : public BattlePauseSubMenu {
    TB_COMPONENT_TYPE(BattlePauseOptions)

public:
    enum State : int32 {
        kState_Idle = 0,
        kState_Opening = 1,
        kState_Closing = 2,
        kState_Options = 3,
        kState_SyncSetUp = 4,
        kState_SyncWait = 5,
        kState_SyncAssigned = 6,
    };
    static constexpr const char* kLayout = "menus/battle_options.mnb";
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr uint32 kFrameItem = 1;
    static constexpr uint32 kReturnItem = 3;
    static constexpr uint32 kFirstRowId = 1000;
    static constexpr int32 kRowCount = 11;
    /// The eleven rows fit between the "Back" entry and the screen's foot.
    static constexpr f32 kRowX = -12.0f, kRowTop = 2.4f, kRowStep = 1.3f;
    static constexpr int32 kSound_Back = 77, kSound_Assign = 78;

    /// `openState` 3 reviews the options, 4 runs a sync; `player` -1 when nobody paused.
    BattlePauseOptions(bool framed, int32 player, int32 openState);
    ~BattlePauseOptions() override;

    /// The index of the player who asked to leave in the sync (co-op play only), 0 when none.
    int32 GetLeaveRequest() const { return m_leaveRequest; }
    /// While set, the first player's cancel leaves the sync (the pause menu sets it when the
    /// pausing player's controller is present).
    void SetCancelToResume(bool on) { m_cancelToResume = on; }
    bool IsCancelToResume() const { return m_cancelToResume; }
    ControllerSync& GetSync() { return m_sync; }
    BattleOptionObject* GetRow(int32 index) const;

    // tbMenuImplementor
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

private:
    void BuildOptions();
    void AskNextPlayer();
    void UpdateWait();

    ControllerSync m_sync;
    int32 m_openState;
    CornerCursor* m_cursor = nullptr;
    int32 m_leaveRequest = 0;
    tbController* m_pausingController = nullptr;
    bool m_cancelToResume = false;
};
