#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "player/KnockbackComponent.h"

class WaterListener;

/// The walking skeleton: it notices a player, walks up to it pacing back and forth, swings its
/// sword in reach and leaves its head behind when it dies. Variants by "TYPE": heavy, one that
/// loses its head at the first blow and walks on headless, a headless one, one that rises out of
/// the ground; "JUMP_IN" waits out of sight and leaps up onto the stage. A summoned skeleton
/// (made by a boss) rises and patrols, and takes a boss's orders to crumble, leave or freeze.
/// Entity type 106.
class SkeletonEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 106;
    static constexpr const char* kBundle = "enemies/skeleton.anb";
    static constexpr const char* kHeavyBundle = "enemies/skeletonHeavy.anb";
    enum SkeletonType : int32 { kType_Normal = 0, kType_Heavy, kType_Head, kType_Summoned, kType_Rise };
    enum SkeletonState : int32 {
        kSkeletonState_Watch = 1,
        kSkeletonState_Walk = 15,
        kSkeletonState_Pause,
        kSkeletonState_Swing,
        kSkeletonState_Jump,
        kSkeletonState_Fall,
        kSkeletonState_Rise,
        kSkeletonState_Frozen,
        kSkeletonState_Leave,
        kSkeletonState_Patrol,
        kSkeletonState_Crumble,
        kSkeletonState_Explode,
        kSkeletonState_HeadlessLand,
        kSkeletonState_HeadOff,
        kSkeletonState_HeadlessWalk,
        kSkeletonState_HeadlessBump,
        kSkeletonState_HeadlessFall,
        kSkeletonState_Hidden,
        kSkeletonState_WaitExit,
        kSkeletonState_JumpIn,
    };
    /// Most heads a screen holds: a dying skeleton leaves none beyond them.
    static constexpr uint32 kMaxHeads = 6;
    static const AttackDef kSwordAttack;

    SkeletonEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing,
                  bool summoned);
    ~SkeletonEnemy() override;

    void Jolt(f32 strength, f32 seconds) override;
    void OnWaveStart() override;

    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // A boss's orders; a dying or dead skeleton takes none.
    /// Trembles for `seconds`, then bursts.
    void OrderCrumble(f32 seconds);
    void OrderLeave();
    void OrderFreeze();

    /// The palette of a skeleton of `type`, engaging or not.
    static int32 PaletteFor(int32 type, bool engage);
    /// The sword swing would start now: knockback over, cooldown run out, the target in reach.
    bool CanSwing();
    /// Draws the next cooldown between swings.
    void DrawCooldown();

    int32 GetType() const { return m_type; }
    bool IsHeadless() const { return m_headless; }
    bool IsEngaging() const { return m_engage; }
    bool IsEdgeWary() const { return m_edge; }
    bool IsOnExitRange() const { return m_onExitRange; }
    f32 GetWalkDir() const { return m_walkDir; }
    f32 GetAttackCooldown() const { return m_attackCooldown; }
    void SetAttackCooldown(f32 seconds) { m_attackCooldown = seconds; }
    f32 GetRangeX() const { return m_rangeX; }
    f32 GetRangeY() const { return m_rangeY; }
    f32 GetDistanceRange() const { return m_distanceRange; }
    f32 GetIdlePause() const { return m_idlePause; }
    f32 GetCrumbleTime() const { return m_crumbleTime; }
    int32 GetPaletteIndex() const { return m_paletteIndex; }
    KnockbackComponent& GetKnockback() { return m_knockback; }

private:
    void SetBodyGravity(f32 g);
    bool IsInWater() const;
    /// No ground within 0.3 below a point `offset` toward `direction` from the centre.
    bool IsDropAt(f32 direction, f32 offset) const;
    void CountDown();
    bool TrySwing();
    void FallCheck();
    /// Walking on from a watch faces the skeleton; walking on from a swing turns it round.
    void EnterWalk();
    void EnterPause();
    void EnterSwing();
    void EnterJump();
    void EnterFrozen();
    /// Off the screen: a jump out above the camera's floor, a walk out on it.
    void EnterLeave();
    void EnterCrumble();
    void EnterExplode();
    /// In from below the camera's floor, behind the skeleton's facing.
    void EnterJumpIn();
    void UpdateWatch();
    void UpdateWalk();
    void UpdateSwing();
    void UpdateJumpIn();
    void UpdateJump(f32 t);
    void UpdateFall();
    void UpdatePatrol();
    void UpdateHeadless(int32 state, f32 t);
    void UpdateHidden(int32 state);
    void DropHead();
    bool IsDying() const;

    bool m_engage = true;
    bool m_edge = false;
    f32 m_walkDir = 1.0f;
    f32 m_turnTimer = 0.0f;
    f32 m_attackCooldown = 0.0f;
    KnockbackComponent m_knockback;
    WaterListener* m_waterListener = nullptr;
    LightningFlashComponent m_lightningFlash;
    bool m_headless = false;
    int32 m_type = kType_Normal;
    f32 m_idlePause = 0.0f;
    f32 m_crumbleTime = 0.0f;
    f32 m_distanceRange = 16.0f;
    f32 m_rangeX = 28.8f;
    f32 m_rangeY = 12.0f;
    bool m_onExitRange = false;
    bool m_spawnerMade = false;
    bool m_killedByType34 = false;
    /// A spawner's skeleton may not disengage before it has once come within reach.
    bool m_spawnerMet = false;
    bool m_jumpInRisen = false;
    int32 m_paletteIndex = 48;
    tbVector3 m_spawnAt;
};
