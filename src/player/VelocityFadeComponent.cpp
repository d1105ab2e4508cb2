#include "player/VelocityFadeComponent.h"

#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"

void VelocityFadeComponent::Reset() {
    m_startSpeed = tbVector3();
    m_remaining = tbVector3();
    m_duration = tbVector3();
}

void VelocityFadeComponent::ClearX() { m_startSpeed.x = m_remaining.x = m_duration.x = 0.0f; }

void VelocityFadeComponent::ClearY() { m_startSpeed.y = m_remaining.y = m_duration.y = 0.0f; }

void VelocityFadeComponent::SetX(f32 speed, f32 seconds) {
    m_startSpeed.x = speed;
    m_remaining.x = m_duration.x = seconds;
}

void VelocityFadeComponent::SetY(f32 speed, f32 seconds) {
    m_startSpeed.y = speed;
    m_remaining.y = m_duration.y = seconds;
}

f32 VelocityFadeComponent::GetFadeX() const { return Fraction(m_remaining.x, m_duration.x); }

tbVector3 VelocityFadeComponent::GetFade() const {
    return tbVector3(Fraction(m_remaining.x, m_duration.x), Fraction(m_remaining.y, m_duration.y), 0.0f);
}

void VelocityFadeComponent::Update(float dt) {
    if (m_paused || !m_body) return;
    tbPhysicsCharacterBox2D* character = (!m_useMovement && tbPhysicsCharacterBox2D::IsCharacter(m_body))
                                             ? static_cast<tbPhysicsCharacterBox2D*>(m_body)
                                             : nullptr;
    if (m_remaining.x > 0.0f && m_startSpeed.x != 0.0f) {
        m_remaining.x -= dt;
        if (m_remaining.x < 0.0f) m_remaining.x = 0.0f;
        const f32 v = Fraction(m_remaining.x, m_duration.x) * m_startSpeed.x;
        if (character) {
            tbVector3 velocity = character->GetVelocity();
            velocity.x = v;
            character->SetVelocity(velocity);
        } else {
            m_body->AddMovementX(v);
        }
    }
    if (m_remaining.y > 0.0f && m_startSpeed.y != 0.0f) {
        m_remaining.y -= dt;
        if (m_remaining.y < 0.0f) m_remaining.y = 0.0f;
        const f32 v = Fraction(m_remaining.y, m_duration.y) * m_startSpeed.y;
        if (character) {
            tbVector3 velocity = character->GetVelocity();
            velocity.y = v;
            character->SetVelocity(velocity);
        } else {
            m_body->AddMovementY(v);
        }
    }
}
