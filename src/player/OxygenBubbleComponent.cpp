#include "player/OxygenBubbleComponent.h"

#include "math/tbRandom.h"

void OxygenBubbleComponent::Update(float dt) {
    if (m_delay > 0.0f) m_delay = m_delay > dt ? m_delay - dt : 0.0f;
}

void OxygenBubbleComponent::SetEnabled(bool on) {
    if (on != m_enabled) m_delay = tbRandom::Range(0.0f, kMaxDelay);
    m_enabled = on;
}
