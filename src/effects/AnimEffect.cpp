#include "effects/AnimEffect.h"

#include "core/tbAssert.h"

AnimEffect::AnimEffect(tbEnv* screen, const tbVector3& position, int32 type, uint32 flags)
    : tbActor(screen, nullptr), m_type(type), m_effectFlags(flags) {
    static bool s_told = false;
    if (!s_told) {
        s_told = true;
        tbLog("AnimEffect: effect animations are kept but not drawn yet\n");
    }
    SetCullMode(0);
    SetPosition(position);
}

void AnimEffect::Update(float dt) {
    tbActor::Update(dt);
    Destroy();
}
