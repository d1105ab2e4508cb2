#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "enemies/PauseModeRule.h"
#include "math/tbVector3.h"
#include "player/KnockbackComponent.h"

class WaterListener;

/// The heavy armoured knight guarding a stretch of ground: it paces in front of a player at a
/// middle distance, shoves with a short lunge, hops in and lands in a butt slam, and jumps high
/// at players above it. The shock kind sends two shock waves along the ground on landing; the
/// cloud kind rides a small cloud through its hop and steers toward the player. Entity type 327.
class SumoRuzezeEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 327;
    static constexpr const char* kBundle = "enemies/ironRuzezeSumo.anb";
    static constexpr const char* kCloudBundle = "effects/floatingCloud.anb";
    static constexpr const char* kShockBundle = "effects/spinAttackProjectile.anb";
    enum Kind : int32 { kKind_Normal = 0, kKind_Shock, kKind_Cloud };
    enum KindFlag : uint32 {
        kKindFlag_Lunge = 0x2,
        kKindFlag_HighJump = 0x8,
        kKindFlag_LedgeStop = 0x80,
        kKindFlag_PauseJump = 0x200,
        kKindFlag_Hop = 0x400,
        kKindFlag_ShockWaves = 0x800,
        kKindFlag_Cloud = 0x1000,
    };
    enum SumoState : int32 {
        kSumoState_Approach = 15,
        kSumoState_BackOff,
        kSumoState_Pause,
        kSumoState_Patrol,
        kSumoState_AttackReady,
        kSumoState_Lunge,
        kSumoState_HopReady,
        kSumoState_Hop,
        kSumoState_CloudRide,
        kSumoState_ButtSlam,
        kSumoState_Landing,
        kSumoState_HighJump,
        kSumoState_Bounce = 28,
        kSumoState_Fall,
        kSumoState_BounceFall,
    };
    static constexpr f32 kGravity = -96.0f;
    static const AttackDef kLungeAttack;
    static const AttackDef kSlamAttack;
    static const AttackDef kShockAttack;
    static const PauseModeRule kPauseRule;

    /// The kind a "type" text names (missing or unknown: normal), its palette and flags.
    static int32 KindFromName(const char* name);
    static int32 PaletteFor(int32 kind, bool japanese);
    static uint32 KindFlagsFor(int32 kind);

    /// What the four decisions look at, gathered from the world by the knight.
    struct Situation {
        tbVector3 v;  ///< own position minus the target's
        uint32 kindFlags = 0;
        f32 attackCooldown = 0.0f, hopCooldown = 0.0f;
        bool longHop = false, knockback = false, ceilingBlocked = false, wallBlocked = false;
        bool clearAbove = true, targetAbove = false, targetOnGround = false, targetJumping = false;
        bool facingTarget = false;
    };
    /// The lunge window: |dx| in [0.8, 6.1] and dy in [0, 3].
    static bool InLungeWindow(const tbVector3& v);
    /// 21 (hop) or 0.
    static int32 DecideHop(const Situation& s);
    /// 26 (high jump) or 0, with the least |dx| of the jump.
    static int32 DecideHighJump(const Situation& s, f32 minimumX);
    /// The ground decisions in order (high jump, hop, lunge): the state they request or 0.
    static int32 DecideActions(const Situation& s);
    /// The horizontal length of a hop toward a target `targetDx` away (target minus own x).
    static f32 HopLengthX(f32 targetDx, f32 dy, f32 facing);
    /// The lunge's forward speed `t` seconds in.
    static f32 LungeSpeed(f32 t);
    /// The knockback push direction (+1 right, -1 left) of a hit.
    static f32 KnockbackSide(bool awayFromOrigin, bool originRight, f32 knockbackX);

    SumoRuzezeEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~SumoRuzezeEnemy() override;

    void Jolt(f32 strength, f32 seconds) override;
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    void TickCooldowns();
    void RollAttackCooldown();
    void SetRetreatMode(int32 mode);
    bool TryActions(const tbVector3& v);
    bool TryAirAttack(const tbVector3& v);
    bool TryHop(const tbVector3& v);
    bool TryHighJump(const tbVector3& v, f32 minimumX);
    void SpawnShockWaves();

    int32 GetKind() const { return m_kind; }
    uint32 GetKindFlags() const { return m_kindFlags; }
    f32 GetIdleTime() const { return m_idleTime; }
    f32 GetAttackCooldown() const { return m_attackCooldown; }
    f32 GetHopCooldown() const { return m_hopCooldown; }
    void SetCooldowns(f32 attack, f32 hop) {
        m_attackCooldown = attack;
        m_hopCooldown = hop;
    }
    int32 GetRetreatMode() const { return m_retreatMode; }
    bool IsAirAttack() const { return m_airAttack; }
    const tbVector3& GetHopVector() const { return m_hopVector; }
    tbAnimComponent* GetCloud() const { return m_cloud; }
    KnockbackComponent& GetKnockback() { return m_knockback; }

private:
    void EnterAttackReady(bool fromAir);
    void EnterLunge();
    void EnterHop();
    void EnterCloudRide();
    void EnterHighJump();
    Situation Gather(const tbVector3& v);
    bool IsInWater() const;
    bool IsLedge(f32 offset) const;
    void StartHopTweens();
    void PlayWalk(f32 direction);
    /// The pacing and wall rules of states 15, 28 and 30; true when they changed the state.
    bool Pace(const tbVector3& v, bool approach);
    void Walk(f32 speed);
    void UpdateAir(bool bounce);
    void UpdateIdle(f32 dt, bool hasTarget, const tbVector3& v);
    void UpdateApproach(f32 t, f32 dt, bool hasTarget, const tbVector3& v);
    void UpdateBackOff(f32 t, bool hasTarget, const tbVector3& v);
    void UpdatePause(f32 t, bool hasTarget, const tbVector3& v);
    void UpdatePatrol(f32 t, bool hasTarget, const tbVector3& v);
    void UpdateLunge(f32 t);
    void UpdateHop(int32 state, f32 t, f32 dt, const tbVector3& v);

    uint32 m_kindFlags = 0;
    int32 m_kind = kKind_Normal;
    f32 m_walkDir = 0.0f;
    f32 m_turnTimer = 0.0f;
    f32 m_attackCooldown = 0.13333334f;
    KnockbackComponent m_knockback;
    WaterListener* m_waterListener = nullptr;
    int32 m_retreatMode = 0;
    bool m_ceilingBlocked = false;
    f32 m_ceilingReference = 0.0f;
    LightningFlashComponent m_lightningFlash;
    tbTween m_hopX;
    tbTween m_hopY;
    bool m_lungeStopped = false;
    f32 m_idleTime = -1.0f;
    f32 m_hopCooldown = 0.0f;
    bool m_airAttack = false;
    bool m_wallBlocked = false;
    f32 m_pauseTimer = 0.0f;
    tbVector3 m_hopVector;
    tbVector3 m_tweenPrevious;
    tbVector3 m_jumpStart;
    f32 m_slamRearm = 0.0f;
    tbAnimComponent* m_cloud = nullptr;
    f32 m_cloudDir = 1.0f;
    f32 m_homeHeight = 0.0f;
    bool m_longHop = false;
    f32 m_walkPlaySign = 1.0f;
};
