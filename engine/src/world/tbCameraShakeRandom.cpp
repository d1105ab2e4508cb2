#include "world/tbCameraShakeRandom.h"

#include "math/tbRandom.h"

void tbCameraShakeRandom::Update(f32 dt) {
    m_timeLeft -= dt;
    const f32 w = m_magnitude * 0.5f * 0.1f;
    // Both draws always happen so the global stream advances the same whatever the axes.
    m_offset.x = tbRandom::Range(-w, w);
    m_offset.y = tbRandom::Range(-w, w);
    if (!m_shakeX) m_offset.x = 0.0f;
    if (!m_shakeY) m_offset.y = 0.0f;
}
