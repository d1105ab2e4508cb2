#include "player/OxygenBubbleComponent.h"

#include "math/tbRandom.h"
#include "player/OxygenBubble.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"

void OxygenBubbleComponent::Update(float dt) {
    if (m_delay > 0.0f) m_delay = m_delay > dt ? m_delay - dt : 0.0f;
}

void OxygenBubbleComponent::SetEnabled(bool on) {
    if (on != m_enabled) m_delay = tbRandom::Range(0.0f, kMaxDelay);
    m_enabled = on;
}

void OxygenBubbleComponent::SpawnBubbles(int32 count) {
    if (count <= 0) return;
    m_requested += count;
    tbEnv* env = m_owner ? m_owner->GetEnv() : nullptr;
    if (!env) return;
    for (int32 i = 0; i < count; ++i) env->AddActor(new OxygenBubble(env, m_owner->GetPosition() + m_offset, 0));
}
