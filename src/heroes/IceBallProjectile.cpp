#include "heroes/IceBallProjectile.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

IceBallProjectile::IceBallProjectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 type,
                                     f32 time)
    : tbActor(env, nullptr), m_velocity(velocity), m_type(type), m_time(time) {
    static bool s_told = false;
    tbLogOnce(s_told, "IceBallProjectile: ice balls are kept but not drawn and strike nothing yet\n");
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
}

void IceBallProjectile::Update(float dt) {
    SetPosition(GetPosition() + m_velocity * dt);
    m_time -= dt;
    if (m_time <= 0.0f) SetFlag(kFlag_DestroyPending);
    tbActor::Update(dt);
}
