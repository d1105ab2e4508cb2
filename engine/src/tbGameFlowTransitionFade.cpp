#include "tbGameFlowTransitionFade.h"

tbGameFlowTransitionFade::tbGameFlowTransitionFade(int32 kind, float duration, float hold)
    : m_kind(kind), m_duration(duration), m_hold(hold) {}

void tbGameFlowTransitionFade::Update(float dt) { m_elapsed += dt; }

float tbGameFlowTransitionFade::GetProgress() const {
    const float total = m_duration + m_hold;
    if (total <= 0.0f) return m_elapsed > 0.0f ? 1.0f : 0.0f;
    const float p = m_elapsed / total;
    return p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
}

float tbGameFlowTransitionFade::GetPatternTime() const {
    float t = m_duration != 0.0f ? m_elapsed / m_duration : 0.0f;
    if (IsReversed()) t = 1.0f - t;
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

bool tbGameFlowTransitionFade::IsReversed() const {
    switch (m_kind) {
        case 1: case 4: case 6: case 8: case 9: case 11: case 13: case 15:
        case 17: case 18: case 20: case 22: case 24: case 26: case 28:
            return true;
        default:
            return false;
    }
}

float tbGameFlowTransitionFade::DefaultDuration(int32 kind) {
    return (kind >= 0 && kind <= 2) ? 0.1f : 0.75f;
}
