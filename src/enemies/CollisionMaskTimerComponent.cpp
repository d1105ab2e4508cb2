#include "enemies/CollisionMaskTimerComponent.h"

#include "physics/tbPhysicsComponentBox2D.h"

void CollisionMaskTimerComponent::Update(float dt) {
    if (m_seconds <= 0.0f) return;
    m_seconds -= dt;
    if (m_seconds <= 0.0f && m_body) m_body->SetMaskBits(m_mask);
}
