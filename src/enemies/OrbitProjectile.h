#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

/// An orb that circles a point until it is launched. The orbiting projectiles' own flight is
/// not built: the orb keeps its centre, orbit parameter and angle and holds still while it
/// orbits; once launched it flies straight with its launch velocity. It says so once in the log.
class OrbitProjectile final : public tbActor {
public:
    enum : int32 { kState_Orbit = 0, kState_Flying = 1 };

    OrbitProjectile(tbEnv* env, const tbVector3& position, int32 type);

    void Update(float dt) override;

    void SetOrbitParam(f32 value) { m_orbitParam = value; }
    f32 GetOrbitParam() const { return m_orbitParam; }
    void SetOrbitCenter(f32 x, f32 y, f32 z) { m_orbitCenter = tbVector3(x, y, z); }
    const tbVector3& GetOrbitCenter() const { return m_orbitCenter; }
    /// Sends it flying: it faces by vx and turns a quarter turn for a vertical shot.
    void Launch(f32 vx, f32 vy, f32 vz);
    /// Radians.
    f32 GetOrbitAngle() const { return m_orbitAngle; }
    void SetOrbitAngle(f32 radians) { m_orbitAngle = radians; }
    int32 GetOrbitType() const { return m_type; }
    int32 GetState() const { return m_state; }
    const tbVector3& GetLaunchVelocity() const { return m_velocity; }
    /// The quarter turn of a vertical shot, in radians.
    f32 GetAngle() const { return m_angle; }

private:
    int32 m_type;
    int32 m_state = kState_Orbit;
    f32 m_orbitParam = 0.0f;
    f32 m_orbitAngle = 0.0f;
    f32 m_angle = 0.0f;
    tbVector3 m_orbitCenter;
    tbVector3 m_velocity;
};
