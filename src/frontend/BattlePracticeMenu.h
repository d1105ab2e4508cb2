#pragma once

#include "core/tbTypes.h"
#include "frontend/BattlePauseSubMenu.h"
#include "frontend/ControllerSync.h"
#include "math/tbVector3.h"

class BattleMovesMenu;
class BattlePracticeOption;
class CornerCursor;
class OptionsMenu;

/// The pause menu of a versus practice match: the practice rows (fighters, health, what the
/// opponent does, hazards, items to spawn), the moves list, the general options, a quit page,
/// and a controller sync for a second person who takes the opponent over. The settings take
/// effect when it closes.
class BattlePracticeMenu : public BattlePauseSubMenu {
    TB_COMPONENT_TYPE(BattlePracticeMenu)

public:
    enum State : int32 {
        kState_Idle = 0,
        kState_Opening = 1,
        kState_Closing = 2,
        kState_Options = 3,
        kState_OptionsMenu = 4,
        kState_Quit = 5,
        kState_SyncSetUp = 6,
        kState_SyncWait = 7,
        kState_SyncAssigned = 8,
        kState_MoveList = 9,
    };
    static constexpr const char* kLayout = "menus/battle_practice.mnb";
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr uint32 kResumeItem = 4, kMovesItem = 5, kOptionsItem = 6, kQuitItem = 7, kAnchorItem = 7;
    static constexpr uint32 kQuitBack = 10, kQuitFighters = 11, kQuitMode = 12, kQuitTitle = 13;
    static constexpr uint32 kFirstRowId = 1000;
    static constexpr int32 kRowCount = 9;
    static constexpr f32 kRowStep = 1.6f, kWideShift = 2.2f;
    static constexpr int32 kSound_Back = 77, kSound_Forward = 78;
    /// The arena holds at most this many bombs and items (actor types 135 and 52) for a spawn.
    static constexpr int32 kArenaItemMax = 8;
    static constexpr int32 kPickupTypeKey = 135;
    static constexpr f32 kSpawnAhead = 2.8f, kSpawnStep = 2.4f, kSpawnHeight = 0.8f;
    static constexpr uint32 kDefaultSelection = kResumeItem;

    /// `player` is the pausing player; the open state is the page shown last (rows or moves).
    BattlePracticeMenu(bool framed, int32 player, int32 state);
    ~BattlePracticeMenu() override;

    bool IsAnimating() const { return m_state.GetState() == kState_Opening || m_state.GetState() == kState_Closing; }
    bool IsOnPage() const { return m_state.GetState() == kState_Options || m_state.GetState() == kState_MoveList; }
    bool IsInOptionsMenu() const { return m_state.GetState() == kState_OptionsMenu; }
    int32 GetField() const { return 0; }
    /// With it the sync asks both players, the first and the second, for a pad.
    void SetJoinBoth(bool on) { m_joinBoth = on; }
    static void ResetLastSelection() { s_lastSelection = kDefaultSelection; }
    static uint32 GetLastSelection() { return s_lastSelection; }
    static int32 GetLastPage() { return s_lastPage; }
    static void SetLastPage(int32 page) { s_lastPage = page; }
    /// Battle player 0 stands and the arena has room for another item.
    bool CanSpawnItem() const;
    /// The last present player that may join the sync, -1 when none.
    int32 FindJoiningPlayer() const;
    void CheckJoin();
    /// What the closing animation ends with: the opponent's level, a restart when the hazards
    /// changed, the chosen fighters, and the queued items.
    void ApplySettings();
    ControllerSync& GetSync() { return m_sync; }
    BattlePracticeOption* GetRow(int32 kind) const;
    BattleMovesMenu* GetMovesMenu() const { return m_moves; }
    /// Whether the last ApplySettings asked for the match to start again.
    bool HasRestarted() const { return m_restarted; }

    // tbMenuImplementor
    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;
    void OnSelectionChanged(uint32 id) override;
    void OnCancelAction(uint32 id) override;

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

private:
    bool IsSecondPlayerControl() const;
    void BuildOptions();
    void MoveItems(uint32 first, uint32 last, f32 dx);
    void AskNext();
    void UpdateSync();
    void Leave(uint32 id);
    void SpawnItems();
    void SetEnemyLevel();

    bool m_joinBoth = false;
    ControllerSync m_sync;
    int32 m_openState;
    CornerCursor* m_cursor = nullptr;
    BattleMovesMenu* m_moves = nullptr;
    OptionsMenu* m_optionsMenu = nullptr;
    int32 m_language = -1;
    bool m_player2Synced = false;
    int32 m_hazardsAtOpening;
    bool m_wide = false;
    int32 m_player;
    bool m_restarted = false;

    static uint32 s_lastSelection;
    static int32 s_lastPage;
};
