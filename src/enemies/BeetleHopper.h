#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

/// A small ground enemy that crosses the level in quick hops, turning at walls, ledges and the
/// camera's room bounds; one hit kills it. It can wait hidden until it is off screen behind the
/// side it faces, or sit until a hero comes near and make one long leap to a point fixed when
/// it was placed.
class BeetleHopper final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 258;
    static constexpr const char* kBundle = "enemies/beetleHopper.anb";
    enum : int32 {
        kState_Hop = EnemyEntity::kState_FirstOwn,
        kState_WaitOffscreen,
        kState_Land,
        kState_LeapWait,
        kState_Leap,
    };

    BeetleHopper(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extent);
    ~BeetleHopper() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    // What tests read.
    f32 GetHopSpeed() const { return m_speed; }
    f32 GetJumpSpeed() const { return m_jumpSpeed; }
    const tbVector3& GetLeapTarget() const { return m_leapTarget; }
    f32 GetLeapRange() const { return m_leapRange; }
    f32 GetLeapMinUpSpeed() const { return m_leapMinUpSpeed; }
    int32 GetTurnCount() const { return m_turnCount; }
    bool HasBeenSeen() const { return m_seenOnScreen; }

private:
    void ReadKeys(const tbSpawnPoint& point);
    void ComputeLeapTarget();
    bool IsBoundTurnDue() const;
    bool IsLedgeTurnDue() const;
    void CountHopTurn();
    /// Counts the player timer down; true when it ran out (it restarts only where acted on).
    bool RunPlayerTimer(f32 dt);

    bool m_seenOnScreen = false;
    f32 m_speed = 0.0f;
    f32 m_jumpSpeed = 0.0f;
    f32 m_pauseTime = 0.0f;
    f32 m_leapDistance = 9.6f;
    tbVector3 m_leapTarget;
    f32 m_leapMinUpSpeed = 12.0f;
    f32 m_leapRange = 8.0f;
    f32 m_playerTimer = 0.0f;
    f32 m_playerTimerReset = 0.0f;
    f32 m_speedMin = 17.0f, m_speedMax = 19.0f;
    f32 m_jumpMin = 7.0f, m_jumpMax = 10.0f;
    bool m_ignoreEdge = false;
    bool m_cullOnScreen = false;
    LightningFlashComponent m_lightningFlash;
    f32 m_turnCooldown = 0.0f;
    int32 m_turnCount = 0;
};
