#pragma once

#include "anim/tbTween.h"
#include "fighters/btPlayer.h"
#include "scene/tbActorRef.h"

class BattleNavGraph;
class tbAnimComponent;

/// The reaper fighter: a scythe slash on the ground and in the air, the dash slash that aims
/// itself along a fixed diagonal at whatever it can strike in front, the thrown sickle, a short
/// hover instead of the air jump, and the wall climb with its vault and its wall jump, whose
/// speed it carries out into the air.
class btDaveravEruzar final : public btPlayer {
public:
    enum : int32 {
        kStateSlash = 102,
        kStateSlashRise = 103,
        kStateDashSlash = 104,
        kStateDashSlashSpin = 106,
        kStateDashSlashLand = 107,
        kStateSickleThrow = 109,
        kStateSickleBlocked = 110,
        kStateFly = 112,
        kStateWallClimb = 115,
        kStateWallVault = 116,
    };
    static constexpr int32 kCharacterId = 2;
    static constexpr const char* kBundle = "battle/btDaveravEruzar.anb";
    static constexpr const char* kGlowBundle = "battle/btDashSlashableGlow.anb";
    static constexpr const char* kGlowBundleAlt = "battle/btDashSlashableGlowJS.anb";
    static constexpr const char* kParryBundle = "battle/parryVFXDaveravEruzar.anb";
    static constexpr const char* kParryBundleAlt = "battle/parryVFXDaveravEruzarJS.anb";
    static constexpr int32 kAttackRowCount = 3;
    static constexpr int32 kLocketUnlock = 13;
    static constexpr f32 kLocketUnlockTime = 10.0f;
    static constexpr f32 kMaxFallSpeed = -27.0f;
    // The dash slash's reach along its diagonal and its speeds.
    static constexpr f32 kDashReachX = 8.8f, kDashReachY = 6.6f;
    static constexpr f32 kDashWindUp = 0.13333334f, kDashFastUntil = 0.2f, kDashTweenTime = 0.25f;
    static constexpr f32 kDashCarry = 12.5f;
    static constexpr f32 kAimGraceTime = 0.033333335f;
    static constexpr f32 kHitStopTime = 0.083333336f;
    static constexpr f32 kSpinTime = 0.56666666f, kSpinTimeInWater = 0.73333335f;
    static constexpr f32 kHoverTime = 1.4f, kHoverTweenTime = 0.4f, kHoverEndSpeed = 7.0f;
    // The wall climb and the speed carried out of it.
    static constexpr f32 kWallJumpRise = 29.5f, kWallJumpCarry = 15.0f;
    static constexpr f32 kCarryDecay = 6.5f, kCarryBrake = 2.0f;
    static constexpr uint32 kClimbable = 0x8287u, kClimbRefused = 0x90800u;
    static constexpr uint32 kGrabAllowed = 0x80000000u;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btDaveravEruzar(tbEnv* env, const FighterDef& def);
    ~btDaveravEruzar() override;

    /// The thrown sickle's palette for the fighter's palette index; `altCostume` swaps two rows.
    static int32 SicklePalette(int32 palette, bool altCostume);
    /// The carry step's new carried speed after `dt`: it fades, faster while held against, and
    /// hands over (0) once it is no more than the run speed. `handedOver` says when it did.
    static f32 StepCarry(f32 carry, f32 dt, bool heldAgainst, f32 runSpeed, bool* handedOver);
    /// The slot wears the reaper's alternate costume.
    bool WearsAltCostume() const;

    f32 PreUpdate(f32 dt) override;
    void UpdateControl(f32 dt) override;
    /// On a route's drop that another body has come into the way of since the take-off, lets go of
    /// the stick toward its landing where the fall from here lands (`IsFlightDropMetByBody`).
    void KeepAIDropOffBody();
    void PostUpdate(f32 dt) override;
    void UpdateMovementPhysics(f32 dt) override;
    uint32 ComputeHitFlags(const AttackData& hit) override;
    void OnDownHeld(f32 time, bool up) override;
    void OnLand() override;
    void OnVictimHit(btPlayer* victim, const AttackData* hit) override;
    bool IsEffectRecordActive(const btPlayer* victim, const AttackData* hit) const override;
    bool RequestAction(int32 kind) override;
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    /// His special throws the sickle: while it is out the press only staggers him. Off the
    /// arena of his own accord (no blow since he stood, no flight outward) it is no way back.
    bool CanAIRecover() const override;
    /// Knocked off well above the ledge's top: his recovery move at once. With his feet below
    /// the top none at all: the float carries him onto it, and the recovery move pressed near
    /// the ledge there left him under the lip.
    int32 GetAIOffStagePress(const tbVector3& toLedge) const override;
    /// In the air with the dash slash armed, his strikes are that dash: lost where it would run
    /// him on along its slope past an end. So on the ground where a blow's burst runs him off it.
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// Whether his dash slash pressed now toward `side` (-1, +1) along its slope (up or down as
    /// `up` says) ends where the fall it carries him on into kills.
    bool IsAIDashLost(const BattleNavGraph& graph, int32 side, bool up) const;
    /// Whether the body at (x, feet) stands on a surface's corner only by its box, its middle
    /// past the surface's end there or at `nextX`, where the dash's step takes it.
    static bool IsAIDashOverPassedCorner(const BattleNavGraph& graph, f32 x, f32 feet, f32 nextX);
    /// Where a dash pressed now starts, his feet there: where his flight takes him before the
    /// wind-up holds him, in a blow's recovery window after the burst the press turns into first.
    void FindAIDashStart(const BattleNavGraph& graph, f32* x, f32* feet) const;
    /// Whether a dash pressed now comes after a recovery burst (in a blow's window, not yet in it).
    bool IsAIDashBurstFirst() const;
    /// Whether, standing, a press now turns into a recovery burst that leaves him off the ground.
    bool IsAIBurstOffGround(const BattleNavGraph& graph) const;
    /// Whether the fall from the dash's end at (x, feet), carried on toward `side` and rising
    /// or sinking as the dash went, is lost or ends on a hazard.
    bool IsAIDashEndLost(const BattleNavGraph& graph, f32 x, f32 feet, int32 side, bool up) const;
    /// Keeps the computer's pad from starting, in the air over ground, an armed dash slash whose
    /// slope runs him past an end: whatever pressed it (a row, a route's jump with a row).
    void KeepAIDashOffLostFall();
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// The dash-slash target search toward the aim (front) and away from it (back).
    void SearchDashSlashTarget();
    void SearchBackTarget();

    bool IsDashSlashArmed() const { return m_dashSlashArmed; }
    bool HasBackTarget() const { return m_backTargetFound; }
    bool IsAimUp() const { return m_aimUp; }
    f32 GetAimFacing() const { return m_aimFacing; }
    const tbVector3& GetTargetPoint() const { return m_targetPoint; }
    const tbVector3& GetDashDir() const { return m_dashDir; }
    bool IsSnapPending() const { return m_snapPending; }
    f32 GetCarrySpeed() const { return m_carrySpeed; }
    void SetCarrySpeed(f32 speed) { m_carrySpeed = speed; }
    int32 GetClimbCount() const { return m_climbCount; }
    const btPlayer* GetPitVictim(int32 index) const;
    tbActor* GetSickle() const;
    tbAnimComponent* GetGlowTip() const { return m_glowTip; }
    tbAnimComponent* GetGlowEnd() const { return m_glowEnd; }

private:
    struct SearchResult {
        bool found = false;
        bool up = false;
        tbVector3 point;
        tbVector3 halfExtents;
        CombatCore* core = nullptr;
        tbActor* owner = nullptr;
    };
    SearchResult FindTarget(f32 aim, const tbVector3& position) const;
    struct TargetSearch;
    /// A defence the dash slash never aims at, by its mask and owner.
    bool NeverDashSlashes(uint32 mask, const tbActor* owner) const;
    void ConsiderTargetBox(TargetSearch& search, CombatCore* core, tbActor* owner, int32 slot,
                           const tbShape& raw) const;
    void SetTargetRef(int32 half, tbActor* owner);
    tbActor* GetTargetRef(int32 half) const;
    void ShowDashSlashGlow(bool changed, bool up, f32 x, f32 y, f32 aim, f32 halfWidth);
    void ReleaseDashSlashGlow(bool up);
    void HideGlow(bool up);
    void PlayAirPose(int32 phase);
    void TryStartWallClimb();
    void UpdateCarry(f32 dt);
    void ThrowSickle();
    void JumpOffHit(const tbVector3& offset);
    /// A short-lived kick effect that can strike, at `at`.
    void KickPuff(const char* bundle, const char* sequence, const tbVector3& at, f32 lifetime);
    void LeaveCloak();
    void ShowParryCounter();
    void PlaceOnLedge();
    void EndDash(bool ceiling);
    /// Within 1.0 of the view's edge on that side (right above 0, left below), or beyond it.
    bool IsOffViewInDirection(f32 direction) const;
    /// The collision categories a box beside the reaper overlaps among `mask`; 0 for none.
    uint32 ProbeCategories(const tbVector3& offset, f32 hx, f32 hy, uint32 mask) const;
    void SetSpeedY(f32 y);
    f32 GetSpeedY() const;
    /// Ice under him (or everywhere, by the session's rule): speeds are kept on landing.
    bool OnSlipperyGround() const;
    bool InWater() const;
    void EnterOwnState(int32 state, int32 previous);
    void EnterSlash(int32 previous, bool ground);
    void EnterSickleThrow(bool ground);
    void UpdateSickleThrow(bool ground, f32 dt, f32 t);
    void UpdateSickleBlocked(bool ground, f32 dt);
    /// In the air: the body goes on at its own speed, carried along while a carry lasts
    /// (the run-by-speed rule only without one).
    void DriftWithCarry(f32 dt);
    void EnterFly();
    void UpdateFly(f32 dt, f32 t);
    void EnterDashSlash();
    void EnterDashSlashSpin();
    void UpdateDashSlashLand(f32 dt);
    void EnterWallClimb();
    void EnterWallVault(int32 previous);
    /// The locket's sitting poses, and its unlock in the tower's hub.
    void UpdateIdle();
    void UpdateSlash(f32 dt, f32 t);
    void UpdateDashSlash(f32 dt, f32 t);
    void UpdateDashSpin(f32 dt, f32 t);
    void UpdateWallClimb(f32 dt, f32 t);
    void MoveOnWall(f32 dt);
    bool SkipClimbFrames();
    bool FinishWallClimb(bool climbing);
    void KeepToWall(f32 t);
    void UpdateWallVault(f32 dt);
    void EnterJump(int32 previous);
    void UpdateJump(f32 dt, f32 t);

    f32 m_moveTimer = 0.0f;
    int32 m_climbCount = 0;
    f32 m_carrySpeed = 0.0f;
    f32 m_vaultLift = 0.0f;
    bool m_carryJustEnded = false;
    uint32 m_lastGroundCategories = 0;
    f32 m_groundMemoryTime = 0.0f;
    bool m_aimUp = false;
    f32 m_aimFacing = 0.0f;
    f32 m_hitStopTime = 0.0f;
    bool m_backTargetFound = false;
    bool m_dashSlashArmed = false;
    tbVector3 m_targetPoint;
    tbVector3 m_targetHalfExtents = tbVector3(1.0f, 1.0f, 1.0f);
    f32 m_aimGraceTime = 0.0f;
    bool m_snapPending = false;
    tbVector3 m_dashDir;
    bool m_spinAfterHit = false;
    tbVector3 m_snapPosition;
    const CombatCore* m_targetCore = nullptr;
    bool m_slashCancelWindow = false;
    tbAnimComponent* m_glowTip = nullptr;
    tbAnimComponent* m_glowEnd = nullptr;
    f32 m_spinDrift = 0.0f;
    bool m_spinCeilingHit = false;
    bool m_projectileSpawned = false;
    bool m_flippedOnHit = false;
    f32 m_sinceClimb = 1.0f;
    /// Per side (0 left, 1 right): the owner of that side's dash-slash target.
    tbActorRef m_targetRefs[2];
    /// Per player index 0-7: the fighter this one's dash slash struck over a pit.
    tbActorRef m_pitVictims[8];
    /// The counter's flare and scythe spin, shown once per parry counter.
    bool m_parryEffectShown = false;
    tbActorRef m_parryEffects[2];
    tbTween m_tween;
    tbVector3 m_lastPosition;
    f32 m_lastStepY = 0.0f;
};
