#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class BalloonCloud;
class tbEnv;

/// What the balloon rides' controller is to their clouds: it owns the climb speed every cloud
/// reads and makes the clouds around the balloon. The ride itself is not built.
class RatRopeBalloon {
public:
    f32 GetClimbSpeed() const { return m_climbSpeed; }
    void SetClimbSpeed(f32 speed) { m_climbSpeed = speed; }
    /// A cloud at the position that climbs at this balloon's speed, added to the screen. The
    /// clouds must not outlive the balloon.
    BalloonCloud* SpawnCloud(tbEnv* env, const tbVector3& position);

private:
    f32 m_climbSpeed = 0.0f;
};
