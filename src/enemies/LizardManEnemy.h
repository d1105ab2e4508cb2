#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "player/KnockbackComponent.h"
#include "scene/tbActorRef.h"

class LizardManSword;

/// A flying lizard warrior. It hovers until a player comes near, then flies back and forth
/// above the player on a bobbing course and attacks by a fixed plan: a ball that bursts where
/// it lands, its sword thrown out and back, or a down thrust that sticks it in the ground; a
/// player at the right distance below also draws a sword lunge. A dark one leaves a bomb.
class LizardManEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 374;
    static constexpr const char* kBundle = "enemies/lizardMan.anb";
    static constexpr uint16 kPaletteIndex = 565, kDarkPaletteIndex = 566;
    enum : int32 {
        kLizardState_Idle = 1,
        kLizardState_Rise = EnemyEntity::kState_FirstOwn,
        kLizardState_Fly = 16,
        kLizardState_TossAim = 18,
        kLizardState_SwordToss = 19,
        kLizardState_Shoot = 20,
        kLizardState_DownThrust = 21,
        kLizardState_Stuck = 22,
        kLizardState_StuckHit = 23,
        kLizardState_ThrustBounce = 24,
        kLizardState_Retreat = 25,
        kLizardState_SwordLunge = 26,
    };
    static const AttackDef kLizardDownThrustAttack;

    /// One step of the attack plan: its attack, and the one it gives way to after two shots
    /// in a row (the same attack when it does not give way).
    struct PlanRow {
        int32 action;
        int32 afterTwoShots;
    };
    static const PlanRow kAttackPlan[9];
    static constexpr f32 kPlanStep = 0.9666667f;
    static constexpr int32 kMaxShotsInRow = 2;

    static constexpr f32 kWakeRange = 14.4f;
    static constexpr f32 kTurnDistance = 11.2f, kRushNear = 1.6f, kRushFar = 11.2f, kRushWait = -2.2f;
    static constexpr f32 kFlySpeed = 11.0f, kHitSpeed = 13.0f, kRushSpeed = 15.0f;
    static constexpr f32 kHeightAbove = 4.0f, kRespawnHeight = 5.6f, kRespawnRange = 19.2f, kViewTopGap = 5.28f;
    static constexpr f32 kThrustRangeX = 1.4f, kShotRangeX = 6.8f;
    static constexpr f32 kLungeMinX = 6.4f, kLungeMaxX = 11.2f, kLungeMinY = 5.0f, kLungeMaxY = 6.0f;

    /// How a dark lizard man's bomb is made; the level objects install it, as the bomb is
    /// theirs. Without it the death leaves no bomb (logged once).
    using DeathBombFn = tbActor* (*)(tbEnv* env, const tbVector3& position, const tbVector3& velocity);
    static void SetDeathBombHook(DeathBombFn fn) { s_deathBomb = fn; }

    LizardManEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~LizardManEnemy() override;

    /// A battle spawner adopted it: a leap-in only turns it to its target, else it flies.
    void OnSpawnedBySpawner();

    // CombatListener.
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// The attack plan's clock: steps on every 0.9666667 s, and at once after an attack.
    void UpdateActionPlan();

    int32 GetNextAction() const { return m_nextAction; }
    int32 GetActionIndex() const { return m_actionIndex; }
    f32 GetActionTimer() const { return m_actionTimer; }
    f32 GetActionCooldown() const { return m_actionCooldown; }
    f32 GetLungeCooldown() const { return m_lungeCooldown; }
    int32 GetShotCount() const { return m_shotCount; }
    void SetShotCount(int32 count) { m_shotCount = count; }
    f32 GetMoveDirection() const { return m_moveDirection.x; }
    int32 GetDiveMode() const { return m_diveMode; }
    f32 GetRushTime() const { return m_rushTime; }
    f32 GetHitBoost() const { return m_hitBoost; }
    bool IsDark() const { return m_dark; }
    LizardManSword* GetSword() const;
    KnockbackComponent& GetKnockback() { return m_knockback; }

private:
    // The entries by kind; each is false for a state that is not its own.
    /// Hovering, rising, flying, aiming a toss and retreating.
    bool EnterFlightState(int32 state, int32 previous);
    /// The sword toss, the shot, the down thrust and its stuck and bounce, and the lunge.
    bool EnterAttackState(int32 state);
    void UpdateFlight(f32 dt);
    /// Plays the turn toward the target, flipping the facing once it has played.
    void TurnInFlight();
    /// Turns the course when due; flying toward a far target starts a rush after a wait.
    void UpdateRush(f32 dt, f32 dx);
    /// The flying speed: faster after a hit and in a rush, whose time it counts down.
    f32 FlightSpeed(f32 dt);
    /// The height kept above the target (above its respawn point just after a shot), under the
    /// view's ceiling.
    f32 FlightHeight();
    /// The vertical speed with the dive and the climb applied, `e` above the kept height.
    f32 DiveRise(f32 dt, f32 e, f32 rise);
    /// The next planned attack when the target is in its range.
    void StartFlightAttack(f32 adx);
    void UpdateSwordToss(f32 t);
    void UpdateShoot(f32 dt);
    void UpdateDownThrust(f32 dt);
    void UpdateStuck(f32 t);
    void UpdateRetreat(f32 t);
    void UpdateSwordLunge(f32 t, f32 dt);
    /// Turns the course back when it flew far past the target, met a wall or the screen edge.
    bool ShouldTurnCourse(f32 dx) const;
    /// The top of the camera's view less the gap the flyer keeps under it; a large value
    /// without a camera.
    f32 ViewCeiling() const;
    void StartMove(const tbVector3& offset, uint32 curve, f32 seconds);
    void ApplyMove(bool alsoX);
    void RecoveryMove();
    tbVector3 ProjectilePoint() const;
    void ReleaseSword();
    void SpawnDeathBomb();
    void AddSpark();
    void SetFilter(uint32 category, uint32 mask);
    void SetAnimDepth(f32 z);

    f32 m_actionCooldown = 0.8f;
    KnockbackComponent m_knockback;
    tbVector3 m_moveStart;
    tbVector3 m_moveTarget;
    tbTween m_moveTween;
    int32 m_swordThrown = 0;
    tbActorRef m_sword;
    tbVector3 m_savedAnimOffset;
    f32 m_lungeHold = 0.0f;
    int32 m_nextAction = 0;
    tbVector3 m_moveDirection;
    f32 m_highTime = 0.0f;
    f32 m_liftTime = 0.0f;
    int32 m_shotCount = 0;
    f32 m_hitBoost = 0.0f;
    f32 m_rushTime = 0.0f;
    int32 m_diveMode = 0;
    f32 m_bobPhase = 0.0f;
    f32 m_actionTimer = 1.0f;
    int32 m_actionIndex = 0;
    f32 m_lungeCooldown = 3.4f;
    bool m_dark = false;

    static inline DeathBombFn s_deathBomb = nullptr;
};
