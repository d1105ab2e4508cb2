#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbEnv;
class tbSpawnPoint;

/// A dead rat's propeller spinning away: it sinks, then rises ever faster, drifts toward the
/// viewer and is gone after five seconds.
class FlyingRatPropellor final : public tbActor {
public:
    static constexpr f32 kLife = 5.0f;
    static constexpr f32 kSpeedX = 4.5f, kSpeedY = -5.0f, kLift = 70.0f;
    static constexpr f32 kDepth = -3.0f, kNearestDepth = -5.0f;

    /// `flag` sends it to the left.
    FlyingRatPropellor(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool flag);

    void Update(float dt) override;

    tbAnimComponent* GetAnim() const { return m_anim; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    f32 GetAge() const { return m_age; }
    f32 GetDepth() const { return m_depth; }
    /// The bundle a new propeller loads.
    static const char* Bundle();

private:
    tbAnimComponent* m_anim = nullptr;
    tbVector3 m_velocity;
    f32 m_depthRate = 0.0f;
    f32 m_depth = kDepth;
    f32 m_age = 0.0f;
};
