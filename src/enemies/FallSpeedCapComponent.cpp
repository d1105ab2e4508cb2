#include "enemies/FallSpeedCapComponent.h"

#include "physics/tbPhysicsComponentBox2D.h"

void FallSpeedCapComponent::Update(float dt) {
    (void)dt;
    if (m_body && m_body->GetLinearVelocity().y < m_lowestY) m_body->SetVelocityY(m_lowestY);
}
