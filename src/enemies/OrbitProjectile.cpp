#include "enemies/OrbitProjectile.h"

#include <cmath>

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

namespace {

constexpr f32 kOrbitProjectileQuarterTurn = 1.5707964f;
/// Removed once it has left the view.

}  // namespace

OrbitProjectile::OrbitProjectile(tbEnv* env, const tbVector3& position, int32 type)
    : tbActor(env, nullptr), m_type(type), m_orbitCenter(position) {
    SetCullMode(kCull_OnAreaChange);
    SetPosition(position);
    static bool s_told = false;
    tbLogOnce(s_told, "OrbitProjectile: orbits are not built; an orb holds still until launched and strikes nothing\n");
}

void OrbitProjectile::Launch(f32 vx, f32 vy, f32 vz) {
    m_velocity = tbVector3(vx, vy, vz);
    FaceDirection(vx);
    m_angle = std::fabs(vy) > std::fabs(vx) ? kOrbitProjectileQuarterTurn : 0.0f;
    m_state = kState_Flying;
}

void OrbitProjectile::Update(float dt) {
    tbActor::Update(dt);
    if (m_state == kState_Flying) SetPosition(GetPosition() + m_velocity * GetDeltaTime());
}
