#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "player/KnockbackComponent.h"

class WaterListener;
struct AttackDef;

/// The armoured iron knight: it walks up to its target and paces in front of it with its shield
/// held toward it, and by its behaviour type thrusts its spear, dashes twice, tosses an anchor,
/// leaps, jumps down and falls into a down thrust, or raises the shield overhead. Frontal blows
/// glance off the shield; blows from behind or above, some attack types and blows while it
/// attacks or is stunned hurt it. Three blasts on the shield, or a king's blow, knock it aside.
/// Entity type 18.
class RuzezeEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 18;
    static constexpr const char* kBundle = "enemies/ironRuzeze.anb";
    static constexpr const char* kAnchorBundle = "player/anchor.anb";
    enum RuzezeState : int32 {
        kRuzezeState_Wait = 1,
        kRuzezeState_Advance = 15,
        kRuzezeState_BackOff,
        kRuzezeState_Pause,
        kRuzezeState_Patrol,
        kRuzezeState_ThrustReady,
        kRuzezeState_Thrust,
        kRuzezeState_DashReady,
        kRuzezeState_DashThrust,
        kRuzezeState_BlockUp,
        kRuzezeState_Leap,
        kRuzezeState_Bounced,
        kRuzezeState_HopDown,
        kRuzezeState_Fall,
        kRuzezeState_DownThrust,
        kRuzezeState_Toss,
        kRuzezeState_DizadiBreak,
        kRuzezeState_GooStun,
        kRuzezeState_WarpOut,
        kRuzezeState_WarpIn,
        kRuzezeState_WarpFall,
    };
    enum RuzezeFlag : int32 {
        kRuzezeFlag_Block = 0x1,
        kRuzezeFlag_Thrust = 0x2,
        kRuzezeFlag_Dash = 0x4,
        kRuzezeFlag_Leap = 0x8,
        kRuzezeFlag_DownThrust = 0x10,
        kRuzezeFlag_Fast = 0x20,
        kRuzezeFlag_Toss = 0x40,
        kRuzezeFlag_Edge = 0x80,
        kRuzezeFlag_OneBreak = 0x100,
        kRuzezeFlag_JumpChase = 0x200,
        kRuzezeFlag_JumpDown = 0x400,
    };
    /// One behaviour type: its name (the "type" key), flags and palette (in a Japanese session
    /// the second when it has one).
    struct BehaviorRow {
        const char* name;
        int32 flags;
        int32 palette;
        int32 japanesePalette;
    };
    static const BehaviorRow kBehaviors[5];
    /// The index of the type whose name hashes like `name`; 0 ("normal") for none.
    static int32 FindBehavior(const char* name);

    static constexpr f32 kWalkSpeed = 5.75f, kFastFactor = 1.75f;
    static constexpr f32 kGravity = -96.0f;
    static const AttackDef kThrustAttack, kDownThrustAttack, kAnchorAttack;

    RuzezeEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~RuzezeEnemy() override;

    void Jolt(f32 strength, f32 seconds) override;
    void OnWrapped(const tbVector3& offset) override;
    /// A battle spawner adopted the knight: it walks on and leaps in when the spawner's entry
    /// asks for it.
    void OnSpawnedBySpawner();

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    bool PushesItselfWhenHit() const override { return true; }
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    void OnEnterState() override;
    void UpdateState() override;
    void UpdateWait(const f32 dt, const tbVector3& v);
    void UpdateAdvance(const f32 dt, const tbVector3& v);
    void UpdateBackOff(const f32 dt, const f32 t, const tbVector3& v);
    void UpdatePause(const f32 dt, const f32 t, const tbVector3& v, const f32 a);
    void UpdatePatrol(const f32 dt, const f32 t, const tbVector3& v);
    void UpdateDashThrust(const f32 dt, const f32 t);
    void UpdateBlockUp(const f32 dt, const f32 t, const tbVector3& v, const f32 a);
    void UpdateBounced(const f32 dt, const f32 t, const int32 state, const tbVector3& v);
    void UpdateFall(const tbVector3& v);
    void UpdateDizadiBreak(const f32 dt, const f32 t);
    void UpdateWarpIn(const f32 dt, const f32 t);
    void OnExitState() override;

    void ResetAttackCooldown();
    /// The first action that may start now, in the knight's order (thrust, dash, toss, leap,
    /// jump down, hop down, block); v is the knight's position minus its target's.
    void ChooseAction(const tbVector3& v);

    int32 GetBehaviorFlags() const { return m_behaviorFlags; }
    int32 GetBehavior() const { return m_behavior; }
    int32 GetPaletteIndex() const { return m_paletteIndex; }
    f32 GetWalkDir() const { return m_walkDir; }
    f32 GetAttackCooldown() const { return m_attackCooldown; }
    f32 GetSpecialCooldown() const { return m_specialCooldown; }
    f32 GetBlockCooldown() const { return m_blockCooldown; }
    f32 GetIdleTime() const { return m_idleTime; }
    int32 GetBlastHits() const { return m_blastHits; }
    int32 GetPauseMode() const { return m_pauseMode; }
    int32 GetDashRepeats() const { return m_dashRepeats; }
    bool IsDownThrustHit() const { return m_downThrustHit; }
    bool IsWarpY() const { return m_warpY; }
    bool IsWarpAware() const { return m_warpAware; }
    bool IsKeepWalking() const { return m_keepWalking; }
    bool IsWarpShown() const { return m_warpShown; }
    KnockbackComponent& GetKnockback() { return m_knockback; }
    /// The walking speed this frame (0 while a change is pending), after the pacing rule.
    f32 GetWalkSpeed() const { return m_speed; }
    void SetAttackCooldown(f32 seconds) { m_attackCooldown = seconds; }
    void SetSpecialCooldown(f32 seconds) { m_specialCooldown = seconds; }
    void SetBlockCooldown(f32 seconds) { m_blockCooldown = seconds; }

private:
    /// The wind-up before a thrust; a dash wind-up straight after a dash keeps its facing.
    void EnterThrustReady(int32 state, int32 previous);
    void EnterThrust();
    /// A leap or a hop down: a lower rise for the hop, lower still for a short jump.
    void EnterLeap(int32 state);
    void EnterBounced();
    void EnterDownThrust();
    void EnterDizadiBreak();
    void EnterWarpOut();
    void EnterWarpIn();
    f32 Gravity() const;
    void SetKnightGravity(f32 g);
    f32 WalkSpeed() const;
    void TerminalSpeed();
    void FallCheck();
    bool DropAt(f32 side, f32 depth = 0.3f) const;
    bool BlockedInWalk(bool drops, bool screenEdge) const;
    void PaceRule(const tbVector3& v, bool drops, bool screenEdge);
    void UpdateTimers(f32 dt);
    bool TryThrust(const tbVector3& v, bool checkHeight);
    bool TryLeap(const tbVector3& v, f32 least);
    bool TryJumpDown(const tbVector3& v, f32 least);
    bool TryDownThrust(const tbVector3& v);
    bool TryBlock(const tbVector3& v);
    bool HasActorOverhead(int32 typeKey) const;
    void BeginPause(int32 mode);
    void Toss();
    void AirSteps(bool ceilingOnly);
    void Walk(f32 speed);
    void UpdateWalkAnim();
    bool InRangeStep(f32 dt, bool& inRange);
    /// Pushes away from the blow: left when it comes from the right (or knocks to the left).
    f32 PushSign(const AttackData& attack) const;
    void TakeFadeIntoVelocity();

    // Target probes the knight's choices read (the falling, vertical motion and approach probes
    // are the enemy base's: they read the velocity and the motion the hero's body moves by).
    bool IsTargetOnGround() const;

    int32 m_behaviorFlags = 0;
    int32 m_behavior = 0;
    int32 m_paletteIndex = 15;
    f32 m_walkDir = 0.0f;
    f32 m_paceTimer = 0.0f;
    f32 m_attackCooldown = 0.0f;
    f32 m_specialCooldown = 0.0f;
    f32 m_blockCooldown = 0.0f;
    KnockbackComponent m_knockback;
    WaterListener* m_waterListener = nullptr;
    int32 m_pauseMode = 0;
    bool m_leapBlocked = false;
    f32 m_leapHeight = 0.0f;
    uint8 m_dashRepeats = 0;
    bool m_downThrustHit = false;
    bool m_downThrustSpent = false;
    LightningFlashComponent m_lightningFlash;
    bool m_keepWalking = false;
    tbTween m_tween;
    uint8 m_blastHits = 0;
    bool m_edgeStopped = false;
    f32 m_idleTime = -1.0f;
    bool m_shortJump = false;
    bool m_airThrust = false;
    int32 m_joltFrames = 0;
    bool m_warpY = false;
    bool m_warpAware = false;
    tbVector3 m_warpFrom;
    tbVector3 m_warpTo;
    f32 m_bounceVelocity = 1.0f;
    /// Drawn in the warp's look from the wrap to late in the warp-in.
    bool m_warpShown = false;
    bool m_forced = false;
    bool m_stopped = false;
    f32 m_speed = 0.0f;
};
