#include "heroes/IceBallProjectile.h"

#include "core/tbAssert.h"

IceBallProjectile::IceBallProjectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 type,
                                     f32 time)
    : tbActor(env, nullptr), m_velocity(velocity), m_type(type), m_time(time) {
    static bool s_told = false;
    if (!s_told) {
        s_told = true;
        tbLog("IceBallProjectile: ice balls are kept but not drawn and strike nothing yet\n");
    }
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
