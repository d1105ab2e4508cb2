#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "player/KnockbackComponent.h"

/// The zombie: it lies buried (its tombstone pose shown or not) until a player comes near,
/// rises out of the ground and shambles toward the player, pausing now and then and leaping at
/// players within reach. Entity type 296.
class ZombieEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 296;
    static constexpr const char* kBundle = "enemies/zombie.anb";
    static constexpr int32 kPalette = 481;
    enum ZombieState : int32 {
        kZombieState_Idle = 1,
        kZombieState_Walk = 15,
        kZombieState_Pause,
        kZombieState_Antic,
        kZombieState_Launch,
        kZombieState_Rise,
        kZombieState_Fall,
        kZombieState_Emerge,
        kZombieState_Stroll,
        kZombieState_Buried,
        kZombieState_WaitExit,
        kZombieState_WaitAppear,
    };
    /// What a landing's draw leads to: 0 a pause, 1 another leap, else walking on.
    static int32 LandingState(uint32 draw);

    ZombieEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~ZombieEnemy() override;

    void OnDamaged(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Leaps (state 17) when the cooldown has run out and the target lies in reach; (dx, dy) is
    /// own position minus the target's.
    bool TryJump(f32 dx, f32 dy);
    void SetWalkTime();

    bool IsTombShow() const { return m_tombShow; }
    bool IsOnExitRange() const { return m_onExitRange; }
    bool IsHighJump() const { return m_highJump; }
    f32 GetAppearTime() const { return m_appearTime; }
    f32 GetJumpCooldown() const { return m_jumpCooldown; }
    void SetJumpCooldown(f32 seconds) { m_jumpCooldown = seconds; }
    f32 GetWalkTime() const { return m_walkTime; }
    f32 GetPauseTime() const { return m_pauseTime; }
    f32 GetBoxX() const { return m_boxX; }
    f32 GetBoxY() const { return m_boxY; }
    f32 GetWalkDir() const { return m_walkDir; }

private:
    void DrawJumpCooldown();
    void AppearStep();
    bool FallCheck();
    bool IsTargetHigh();
    void HideBuried();
    void Turn();
    /// Wakes to walk when a target comes within its wake range.
    void UpdateIdle();
    /// Walks at its target (turning at a wall, standing against one while facing it), jumping
    /// when it can; it turns round when it walked long enough or the target got far.
    void UpdateWalk(const f32 dt);
    void UpdatePause(const f32 t);
    /// Lands in the state the landing draw gives.
    void UpdateFall(const f32 t);
    void UpdateStroll(const f32 dt);
    /// A player in its box wakes it, at once or once the player leaves the box again.
    void UpdateBuried();

    KnockbackComponent m_knockback;
    LightningFlashComponent m_lightningFlash;
    f32 m_walkDir = 1.0f;
    f32 m_walkTime = 0.0f;
    f32 m_jumpCooldown = 0.0f;
    f32 m_pauseTime = 0.0f;
    f32 m_appearTime = 0.0f;
    f32 m_boxX = 8.0f;
    f32 m_boxY = 8.0f;
    bool m_onExitRange = false;
    bool m_tombShow = false;
    bool m_highJump = false;
};
