#include "effects/DebrisDepthSwitchComponent.h"

#include "effects/DebrisEffect.h"

namespace {
constexpr f32 kSwitchedDepth = 4.0f;
}  // namespace

void DebrisDepthSwitchComponent::Update(float) {
    if (!m_piece) return;
    const f32 vx = m_piece->m_velocity.x;
    const f32 x = m_piece->GetPosition().x;
    if ((vx < 0.0f && x <= m_thresholdX) || (vx > 0.0f && x >= m_thresholdX)) {
        m_piece->SetZOffset(m_zOffset);
        m_piece->SetDepthBias(kSwitchedDepth);
    }
}
