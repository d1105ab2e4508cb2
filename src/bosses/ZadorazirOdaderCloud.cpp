#include "bosses/ZadorazirOdaderCloud.h"

#include "core/tbLogOnce.h"

ZadorazirOdaderCloud::ZadorazirOdaderCloud(tbEnv* env, const tbVector3& position) : tbActor(env, nullptr) {
    SetPosition(position);
    SetCullMode(kCull_Never);
    static bool s_told = false;
    tbLogOnce(s_told, "ZadorazirOdaderCloud: the cloud's look is not built; it drifts unseen\n");
}

void ZadorazirOdaderCloud::Update(float dt) {
    if (IsDestroyPending()) return;
    SetPosition(GetPosition() + tbVector3(0.0f, kDriftSpeed * dt, 0.0f));
    m_life -= dt;
    if (m_life <= 0.0f) SetFlag(kFlag_DestroyPending);
    tbActor::Update(dt);
}
