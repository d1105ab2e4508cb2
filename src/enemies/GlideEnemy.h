#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

class AttackData;
class tbEnv;
class tbSpawnPoint;

/// What the manta and the skull floater share: a horizontal glide whose speed follows a tween,
/// a bob on a sine, an ease-out when something calls for a turn, the turn itself and the ease
/// back in. The leaves say when a turn starts and when it may end.
class GlideEnemy : public EnemyEntity {
public:
    enum : int32 { kState_Glide = EnemyEntity::kState_FirstOwn };
    static constexpr f32 kSwimSpeed = 14.0f;
    /// The ease back in after a turn and at the glide's start.
    static constexpr f32 kEaseInTime = 0.56667f;

    /// Downward strikes answer 65, any other blow 1, as long as the enemy can be hit at all.
    uint32 GetHitFlags(const AttackData& attack) override;

    bool IsTurning() const { return m_turning; }
    /// The share of the swim speed the glide moves at now.
    f32 GetSpeedFactor() const { return m_turning ? 1.0f - m_speedTween.m_value : m_speedTween.m_value; }
    const tbVector3& GetHome() const { return m_home; }
    f32 GetSwimSpeed() const { return m_swimSpeed; }

protected:
    GlideEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 bobScale);

    /// Entering the glide: turning off, the speed tween started.
    void EnterGlide(uint32 curve, f32 seconds);
    /// One frame of the glide: its velocity, then a turn started or finished.
    void UpdateGlide(f32 dt);
    /// Past home in its facing direction.
    bool IsPastHome() const { return ApplyFacing(GetPosition().x - m_home.x) > 0.0f; }
    void RestartTween(uint32 curve, f32 seconds);

    virtual bool ShouldStartTurn() = 0;
    virtual void OnTurnStarted() = 0;
    virtual bool CanFinishTurn() const = 0;
    virtual void OnTurnFinished() = 0;

    tbTween m_speedTween;
    tbVector3 m_home;
    f32 m_swimSpeed = kSwimSpeed;
    bool m_turning = false;

private:
    void SetBodyVelocity(const tbVector3& v);

    f32 m_bobScale;
};
