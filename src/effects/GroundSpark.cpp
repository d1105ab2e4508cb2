#include "effects/GroundSpark.h"

#include "core/tbAssert.h"

GroundSpark::GroundSpark(tbEnv* env, const tbVector3& position, int32 attackId, f32 facing, int32 playerIndex)
    : tbActor(env, nullptr), m_attackId(attackId), m_facing(facing), m_playerIndex(playerIndex) {
    static bool s_told = false;
    if (!s_told) {
        s_told = true;
        tbLog("GroundSpark: the spark is kept but does not travel or strike yet\n");
    }
    SetCullMode(0);
    SetPosition(position);
}

void GroundSpark::Update(float dt) {
    tbActor::Update(dt);
    m_age += dt;
    if (m_age >= kLife) SetFlag(kFlag_DestroyPending);
}
