#include "effects/DebrisOrbitComponent.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"

namespace {
constexpr f32 kTurnRate = 3.6f * 3.14159265f;
/// The pieces start frozen and animate once they have been on the circle this long.
constexpr f32 kAnimateAfter = 0.6f;
}  // namespace

DebrisOrbitComponent::DebrisOrbitComponent(DebrisEffect* piece, const tbVector3& centre, f32 radius, f32 angle)
    : m_piece(piece), m_centre(centre), m_angle(angle), m_radius(radius), m_startRadius(radius), m_endRadius(radius) {}

void DebrisOrbitComponent::Update(float dt) {
    if (!m_piece) return;
    m_elapsed += dt;
    m_angle -= dt * m_angularSpeed * kTurnRate;
    m_piece->SetPosition(m_centre + tbVector3(-m_radius * std::sin(m_angle), m_radius * std::cos(m_angle), 0.0f));
    tbAnimComponent* anim = m_piece->GetAnim();
    if (m_elapsed > kAnimateAfter) anim->SetSpeed(1.0f);
    if (m_shrinkRate > 0.0f) m_radius -= dt * m_shrinkRate;
    if (!m_radiusTween.IsDone()) {
        m_radius = m_startRadius + (m_endRadius - m_startRadius) * m_radiusTween.m_value;
        m_radiusTween.Update(dt);
    }
    if (anim->GetLoopsRemaining() == 0) anim->SetVisible(false);
}
