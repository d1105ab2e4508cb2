#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

struct BattleAIAttackEntry;
class btPlayer;
class tbActor;

/// The attack chooser every fighter embeds: the fighter's table of attack rows (or, while the
/// fighter is a fairy, the shared fairy-dash table), the hold flag and the rows' times. Its reach,
/// hit, arc and prediction tests toward a target always answer no (a score of 0): how they weigh
/// a target is defined nowhere, so the fighters' own answers decide.
class BattleAIAttacks {
public:
    static constexpr int32 kMaxRows = 64;
    /// A brain below this skill still takes a row whose reason is 1.
    static constexpr f32 kLowSkill = 0.35f;
    static constexpr f32 kDefaultHoldTime = 2.0f;

    void SetAttacks(int32 count, const BattleAIAttackEntry* rows);
    /// The rows in use: the fairy-dash table while the fairy flag is set.
    const BattleAIAttackEntry* GetRows() const { return m_fairy ? m_fairyRows : m_rows; }
    int32 GetRowCount() const { return m_fairy ? m_fairyRowCount : m_rowCount; }
    const BattleAIAttackEntry* GetOwnRows() const { return m_rows; }
    int32 GetOwnRowCount() const { return m_rowCount; }
    void SetFairyTable(int32 count, const BattleAIAttackEntry* rows);
    void SetFairyForm(bool on) { m_fairy = on; }
    bool IsFairyForm() const { return m_fairy; }

    void SetHold(bool on) { m_hold = on; }
    bool IsHeld() const { return m_hold; }
    /// One think step of the brain: counts the steps while the hold is on.
    void CountHold();
    int32 GetHeldUpdates() const { return m_heldUpdates; }
    f32 GetRowTime(int32 row) const { return (row >= 0 && row < kMaxRows) ? m_rowTimes[row] : 0.0f; }
    /// Each enabled row that the fighter's current state performs gains dt (capped by the
    /// fighter's hold time) while the fighter allows it; the others go back to 0.
    void UpdateRowTimes(btPlayer* fighter, f32 dt);

    /// 0, 2, 3 and 4 go; 1 only for a brain below kLowSkill; anything else does not.
    static bool IsReasonGo(int32 reason, f32 skill);
    /// The fighter's own reason for the row is 0.
    bool IsOwnRow(btPlayer* fighter, int32 row) const;
    /// Enabled and not shut out by a forced row (-1 for none).
    bool IsRowSelectable(int32 row) const;
    void SetForcedRow(int32 row) { m_forcedRow = row; }

    /// Queues `row` to start next, toward `direction` (+1 right, -1 left).
    void QueueRow(int32 row, int32 direction);
    /// -1 when nothing is queued.
    int32 GetQueuedRow() const { return m_queuedRow; }
    /// The direction of the current or last queued attack (0 before the first).
    int32 GetQueuedDirection() const { return m_queuedDirection; }
    /// The direction the chooser turns the fighter to for the attack it starts.
    void SetDirectionValue(f32 value) { m_directionValue = value; }
    f32 GetDirectionValue() const { return m_directionValue; }

    /// The attack the brain has chosen and its target (watched); -1 and null for none. A newly
    /// chosen attack counts as fresh until `TakeFreshAttack` has seen it.
    void SetCurrentAttack(int32 row, tbActor* target);
    int32 GetCurrentRow() const { return m_currentRow; }
    tbActor* GetCurrentTarget() const { return m_currentTarget.Get(); }
    bool TakeFreshAttack();

    bool IsReachable(int32 row) const { return (void)row, false; }
    /// The brain's score for the fighter standing in a box.
    f32 ScoreBox(const tbVector3& centre, const tbVector3& half) const { return (void)centre, (void)half, 0.0f; }
    bool CanHit(int32 row) const { return (void)row, false; }
    f32 GetArcScore(int32 row) const { return (void)row, 0.0f; }
    bool PredictsHit(int32 row) const { return (void)row, false; }

private:
    const BattleAIAttackEntry* m_rows = nullptr;
    int32 m_rowCount = 0;
    const BattleAIAttackEntry* m_fairyRows = nullptr;
    int32 m_fairyRowCount = 0;
    bool m_fairy = false;
    bool m_hold = false;
    int32 m_heldUpdates = 0;
    int32 m_forcedRow = -1;
    int32 m_queuedRow = -1;
    int32 m_queuedDirection = 0;
    f32 m_directionValue = 0.0f;
    int32 m_currentRow = -1;
    tbActorRef m_currentTarget;
    bool m_currentFresh = false;
    f32 m_rowTimes[kMaxRows] = {};
};
