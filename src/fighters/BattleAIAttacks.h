#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

struct BattleAIAttackEntry;
struct BattleAIAttackParameters;
struct BattleAIOpportunity;
struct BattleAIScoreCurve;
class btPlayer;
class tbActor;

/// The attack chooser every fighter embeds: the fighter's table of attack rows (or, while the
/// fighter is a fairy, the shared fairy-dash table), the hold flag, the rows' times, and the
/// tests that weigh a row toward a target.
///
/// A row's three parameter records each describe where the move strikes, in the fighter's frame
/// (x turned by the facing): a melee box from P3 to P1 ahead, P2 high about P4; a drop, spin or
/// landing box of half size P1 x P2 about (0, P4); a dash of half size P1 x P2 from (P3, P4)
/// along its direction P7-P9 for P5; a projectile of half size P1 x P2 from (P3, P4) flying at
/// (P5, P6) for P13 s; a thrown kind's sampled flight from (P3, P4), its box P1 x P2. Kinds 7
/// and 10 strike nowhere. The tests take the union of the three records.
class BattleAIAttacks {
public:
    static constexpr int32 kMaxRows = 64;
    /// A brain below this skill still takes a row whose reason is 1.
    static constexpr f32 kLowSkill = 0.35f;
    static constexpr f32 kDefaultHoldTime = 2.0f;
    /// The height above a ground point and the half size of the probes that fighters cast
    /// along the ground for the chooser (a rolling object's run, a redirected rat's).
    static constexpr f32 kProbeHeight = 0.5f;
    static constexpr f32 kProbeHalfSize = 0.5f;
    /// The gap over which a near miss's arc score falls from 1 to 0.
    static constexpr f32 kArcFalloff = 4.0f;
    /// A row whose distance value (target distance over the row's reach) is at most this is
    /// close enough to start without closing in first.
    static constexpr f32 kCloseDistanceValue = 0.7f;

    /// The flag byte of an opportunity.
    enum OpportunityFlag : uint8 {
        /// The target stands more than a body's height below the fighter.
        kOpportunity_Below = 0x1,
        /// The fighter may turn round for the row (it aims sideways and the fighter stands free).
        kOpportunity_BothWays = 0x2,
        kOpportunity_TargetAirborne = 0x4,
        /// The target is in a move of its own.
        kOpportunity_TargetAttacking = 0x8,
    };
    /// The row flags the chooser reads.
    enum RowFlag : uint32 {
        /// The move aims sideways: the fighter turns toward the target first.
        kRow_Aimed = 0x1,
        kRow_Air = 0x2,
        kRow_Ground = 0x4,
        /// The move throws something that keeps going after the fighter lets go.
        kRow_Thrown = 0x10,
        /// The move goes straight up or down and never turns the fighter.
        kRow_Vertical = 0x1000,
        /// The move carries the fighter along with it.
        kRow_Carries = 0x8000,
    };

    /// The fighter whose rows these are; the tests measure from it.
    void SetOwner(btPlayer* owner) { m_owner = owner; }

    void SetAttacks(int32 count, const BattleAIAttackEntry* rows);
    /// The rows in use: the fairy-dash table while the fairy flag is set.
    const BattleAIAttackEntry* GetRows() const { return m_fairy ? m_fairyRows : m_rows; }
    int32 GetRowCount() const { return m_fairy ? m_fairyRowCount : m_rowCount; }
    const BattleAIAttackEntry* GetRow(int32 row) const;
    const BattleAIAttackEntry* GetOwnRows() const { return m_rows; }
    int32 GetOwnRowCount() const { return m_rowCount; }
    void SetFairyTable(int32 count, const BattleAIAttackEntry* rows);
    void SetFairyForm(bool on) { m_fairy = on; }
    bool IsFairyForm() const { return m_fairy; }

    void SetHold(bool on) { m_hold = on; }
    bool IsHeld() const { return m_hold; }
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
    /// The row test: selectable, and the owner's reason for it (the fairy's action reason in
    /// fairy form) passes the gate at `skill`.
    bool PassesRowTest(int32 row, f32 skill) const;
    /// The current row, being performed: the owner is in one of its states or says it is
    /// under way.
    bool IsRowUnderWay(int32 row) const;

    /// Notes that `row` starts next toward `direction` (+1 right, -1 left); the fighter reads
    /// the direction back when it turns for the move. A row outside the table is ignored.
    void QueueRow(int32 row, int32 direction);
    /// The direction of the current or last queued attack (0 before the first).
    int32 GetQueuedDirection() const { return m_queuedDirection; }
    /// The direction the chooser turns the fighter to for the attack it starts.
    void SetDirectionValue(f32 value) { m_directionValue = value; }
    f32 GetDirectionValue() const { return m_directionValue; }
    /// A word kept with the current row (fighters mark a row's special way of starting with it);
    /// 0 when no row is current, cleared when a new row is chosen.
    void SetCurrentWord(int32 value) { m_currentWord = value; }
    int32 GetCurrentWord() const { return m_currentRow >= 0 ? m_currentWord : 0; }

    /// The attack the brain has chosen and its target (watched); -1 and null for none. A newly
    /// chosen attack counts as fresh until `TakeFreshAttack` has seen it.
    void SetCurrentAttack(int32 row, tbActor* target);
    int32 GetCurrentRow() const { return m_currentRow; }
    tbActor* GetCurrentTarget() const { return m_currentTarget.Get(); }
    bool TakeFreshAttack();
    /// How many times in a row `row` was the one chosen (it weighs a repeat down).
    int32 GetRepeatCount(int32 row) const { return row == m_lastChosenRow ? m_repeatCount : 0; }

    // --- The tests toward a target --------------------------------------------------------------
    // Each measures from the owner's position toward `target` (the current target when the
    // overload has none); `direction` is the facing to test (+1 right, -1 left, 0 the owner's).

    /// Some record of the row strikes the target's box from where the owner stands.
    bool IsReachable(int32 row) const { return IsReachableAt(row, GetCurrentTarget(), 0); }
    bool IsReachableAt(int32 row, const tbActor* target, int32 direction) const;
    /// Reachable still where the target will be once the row's time has passed.
    bool CanHit(int32 row) const { return CanHitAt(row, GetCurrentTarget(), 0); }
    bool CanHitAt(int32 row, const tbActor* target, int32 direction) const;
    /// Whether the row's strike of the fighter's own body, not a shot or a grenade it lets fly,
    /// reaches `target` from where the fighter stands: what kicks a bomb (a shot flies past one).
    bool IsReachableByBodyAt(int32 row, const tbActor* target, int32 direction) const;
    /// 1 when the row's strike meets the target, falling to 0 over kArcFalloff of gap.
    f32 GetArcScoreAt(int32 row, const tbActor* target, int32 direction) const;
    /// For a thrown or flying record, the flight meets the target where the target will be
    /// at each sampled time; for the others, `CanHitAt`.
    /// With `flight`, the seconds the shot flies to where it meets (0 for a strike of the body).
    /// A shot whose line to that point meets what stops the owner's shots lands nowhere.
    bool PredictsHitAt(int32 row, const tbActor* target, int32 direction, f32* flight = nullptr) const;
    /// Whether the owner gives the row's shot a record of its own (`btPlayer::GetAIShotRecord`).
    bool IsShotByRecord(int32 row) const;
    /// The score of an attack box toward the current target: 1 when it overlaps the target's
    /// box, else falling over kArcFalloff of gap.
    f32 ScoreBox(const tbVector3& centre, const tbVector3& half) const;
    static f32 ScoreBoxAgainst(const tbVector3& centre, const tbVector3& half, const tbActor* target);
    /// The target's distance over the row's reach (0 on top of it, 1 at the edge); a large
    /// number when the row reaches nowhere or there is no target.
    f32 GetDistanceValue(int32 row, const tbActor* target) const;
    /// The range test: the target lies within the row's reach plus its scoring curve's far
    /// distance (beyond which the curve scores nothing); a row that strikes nowhere (a summons,
    /// a transformation) is in range of any target.
    bool IsInRange(int32 row, const tbActor* target) const;
    /// Whether `row` is open as another way to go at the target: it passes the row test and
    /// is reachable either way the opportunity allows.
    bool IsAlternativeOpen(int32 row, const BattleAIOpportunity& o, f32 skill) const;
    /// Both facings may be tried for the opportunity.
    static bool AllowsBothDirections(const BattleAIOpportunity& o);

    /// The row's score from its curve at `distance` world units.
    static f32 EvaluateCurve(const BattleAIScoreCurve& curve, f32 distance);

    // --- Shared geometry ------------------------------------------------------------------------
    /// The box the chooser aims at: a fighter's body, else a small box round the position.
    static void GetTargetBox(const tbActor* target, tbVector3* centre, tbVector3* half);
    /// The target's body velocity (zero without a body).
    static tbVector3 GetTargetVelocity(const tbActor* target);
    /// The fraction along from-to where the segment enters the box (x and y only); false when
    /// it misses.
    static bool SegmentHitsBox(const tbVector3& from, const tbVector3& to, const tbVector3& centre,
                               const tbVector3& half, f32* fraction);
    /// Where a record's flight is `t` seconds after launch from `origin` facing `facing`.
    static tbVector3 PredictFlightPoint(const BattleAIAttackParameters& record, const tbVector3& origin, f32 facing,
                                        f32 t);
    /// Whether a thrown or flying record, launched from `origin` facing `facing`, meets `target`
    /// where it will be; the meeting point in `where` (may be null).
    static bool PredictFlight(const BattleAIAttackParameters& record, const tbVector3& origin, f32 facing,
                              const tbActor* target, tbVector3* where);
    /// The point that stands for none.
    static tbVector3 GetUnsetPoint() { return tbVector3(-20000.0f, -20000.0f, -20000.0f); }

private:
    f32 FacingFor(int32 direction) const;
    /// Record `index` of `entry` (row `row`), or the owner's own record of where its shot
    /// really flies, kept in `scratch`.
    const BattleAIAttackParameters& RecordOf(int32 row, const BattleAIAttackEntry& entry, int32 index,
                                             BattleAIAttackParameters* scratch) const;
    /// How `GapToBox` measures: with the box moved by its velocity x (the record's time), and
    /// with only the strikes of the fighter's own body (not the shots and grenades it lets fly).
    enum GapFlag : uint32 { kGap_Lead = 0x1, kGap_BodyOnly = 0x2 };
    /// The gap between the row's strike and the box (0 when they meet); a large number when
    /// the row strikes nowhere, as `gapFlags` says.
    f32 GapToBox(int32 row, f32 facing, const tbVector3& centre, const tbVector3& half, const tbVector3& velocity,
                 uint32 gapFlags) const;

    btPlayer* m_owner = nullptr;
    const BattleAIAttackEntry* m_rows = nullptr;
    int32 m_rowCount = 0;
    const BattleAIAttackEntry* m_fairyRows = nullptr;
    int32 m_fairyRowCount = 0;
    bool m_fairy = false;
    bool m_hold = false;
    int32 m_forcedRow = -1;
    int32 m_queuedDirection = 0;
    f32 m_directionValue = 0.0f;
    int32 m_currentRow = -1;
    int32 m_currentWord = 0;
    tbActorRef m_currentTarget;
    bool m_currentFresh = false;
    int32 m_lastChosenRow = -1;
    int32 m_repeatCount = 0;
    f32 m_rowTimes[kMaxRows] = {};
};
