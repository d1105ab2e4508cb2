#include "npc/HoverBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "math/tbMathUtil.h"
#include "scene/tbSpawnPoint.h"

HoverBehavior::HoverBehavior(const Context& context) : NPCBehavior(context) {
    m_phase = context.spawnPoint ? context.spawnPoint->GetPropertyFloat("offset", 0.0f) : 0.0f;
}

void HoverBehavior::Update(float dt) {
    m_phase += dt;
    tbAnimComponent* anim = m_context.anim;
    if (!anim) return;
    tbVector3 offset = anim->GetOffset();
    offset.y = std::sin(m_phase / kPi * 6.0f) * kAmplitude;
    anim->SetOffset(offset);
}
