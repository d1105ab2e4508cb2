#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

/// A small enemy of ladders and climbing walls. It climbs up and down about its spawn point
/// on a timetable, or lurks beyond the view until a player climbs past and then scurries after
/// them across the whole screen. At the top and bottom of its climb, or by the screen's clock,
/// it throws hammers that arc out to the left or right. It moves itself; one hit kills it.
class LadderClimber final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 148;
    static constexpr const char* kBundle = "enemies/ladderClimber.anb";
    enum : int32 {
        kClimberState_Lurk = EnemyEntity::kState_FirstOwn,
        kClimberState_Chase,
        kClimberState_Patrol,
        kClimberState_Throw,
        kClimberState_ThrowPause,
    };
    static constexpr f32 kThrowHold = 0.15f;
    static constexpr f32 kDeathRise = 1.4f;

    LadderClimber(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~LadderClimber() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// The climber's x and z just beyond the top (bottom) edge of the view.
    tbVector3 GetPositionAboveView() const;
    tbVector3 GetPositionBelowView() const;
    /// The throw timetable by the screen's clock; true when it started a throw.
    bool CheckTimedThrow();
    /// The patrol's height at phase time `t` (the triangle without easing).
    f32 PatrolY(f32 t) const;

    f32 GetThrowPause() const { return m_throwPause; }
    int32 GetThrowsAtTop() const { return m_throwsAtTop; }
    int32 GetThrowsLeft() const { return m_throwsLeft; }
    bool IsThrowingLeft() const { return m_throwLeft; }
    f32 GetChaseSpeed() const { return m_chaseSpeed; }
    bool IsChasingFromBelow() const { return m_chaseFromBelow; }
    f32 GetPatrolHeight() const { return m_patrolHeight; }
    f32 GetPatrolTime() const { return m_patrolTime; }
    const tbVector3& GetPatrolBase() const { return m_patrolBase; }
    int32 GetHammersThrown() const { return m_hammersThrown; }

private:
    void ReadKeys(const tbSpawnPoint& point);
    void UpdatePatrol(f32 dt);
    void UpdateLurk(f32 dt);
    void UpdateThrow();
    void ThrowHammer();

    f32 m_throwPause = 0.05f;
    int32 m_throwsAtTop = 0;
    int32 m_throwsAtBottom = 0;
    int32 m_throwsLeft = 0;
    f32 m_throwSpeedX = 0.3f;
    f32 m_throwSpeedY = 20.0f;
    bool m_forceLeft = false;
    bool m_forceRight = false;
    bool m_throwLeft = false;
    bool m_waitOnly = false;
    f32 m_chaseWait = 0.0f;
    bool m_chaseFromBelow = true;
    f32 m_chaseSpeed = 0.0f;
    f32 m_startY = 0.0f;
    bool m_patrolEase = true;
    tbVector3 m_patrolBase;
    f32 m_patrolTime = 4.0f;
    f32 m_patrolTimeOffset = 0.0f;
    f32 m_patrolHeight = 6.4f;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
    tbVector3 m_position;
    f32 m_patrolClock = 0.0f;
    f32 m_throwTime = 0.0f;
    f32 m_throwTimeOffset = 0.0f;
    int32 m_hammersThrown = 0;
};
