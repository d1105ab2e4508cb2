#include "bosses/LightningBall.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

int32 LightningBall::s_created = 0;

LightningBall::LightningBall(tbEnv* env, const tbVector3& start, const tbVector3& target)
    : tbActor(env, nullptr), m_start(start), m_target(target) {
    static bool s_told = false;
    tbLogOnce(s_told, "LightningBall: the ball's flight is not built yet; it leaves at once\n");
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(start);
    ++s_created;
}

void LightningBall::Update(float dt) {
    tbActor::Update(dt);
    SetFlag(kFlag_DestroyPending);
}
