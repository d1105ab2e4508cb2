#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

/// A wind-up barrel robot patrolling a floor. Ordinary blows knock it back without hurting it
/// and switch it into charging, in which it rushes at a hero standing in front of it; only the
/// king's downward blows of one move hurt it. It can start switched off and wake after a time or
/// when a hero comes near.
class BarrelBotEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 384;
    static constexpr const char* kBundle = "enemies/barrelBot.anb";
    static constexpr uint16 kPaletteIndex = 579;
    enum : int32 {
        kBarrel_Patrol = EnemyEntity::kState_FirstOwn,
        kBarrel_KnockBack,
        kBarrel_Turn,
        kBarrel_SwitchOn = 19,
        kBarrel_Off,
    };
    /// The king's move whose downward blows hurt the robot, and how far above it he may be.
    static constexpr int32 kKingHeroType = 3, kKingBlowState = 121;
    static constexpr f32 kKingBlowHeight = 1.6f;
    static constexpr f32 kKnockSpeed = 34.0f;

    BarrelBotEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extent);

    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    bool IsCharging() const { return m_charging; }
    f32 GetWalkSpeed() const { return m_walkSpeed; }
    f32 GetPatrolRange() const { return m_patrolRange; }

private:
    void UpdatePatrol(const f32 dt);
    void UpdateKnockBack(const f32 dt, const f32 t);
    void UpdateTurn(const f32 dt, const f32 t);
    /// A downward blow (types 4 and 40) of the king in the move that hurts the robot.
    bool IsKingBlow(const AttackData& attack) const;
    bool IsTurnDue() const;
    void StartTurn();

    f32 m_walkSpeed = 7.0f;
    f32 m_walkTime = 0.0f;
    f32 m_turnX = 0.0f;
    f32 m_patrolRange = 0.0f;
    f32 m_wakeTime = 0.0f;
    f32 m_wakeRange = 0.0f;
    f32 m_patrolOffset = 0.0f;
    bool m_charging = false;
    tbTween m_chargeTween;
    tbTween m_knockTween;
    bool m_knockStopped = false;
    bool m_edge = false;
    f32 m_engageCooldown = 0.2f;
    bool m_engage = true;
    tbVector3 m_home;
    f32 m_lastAnimSpeed = 0.0f;
};
