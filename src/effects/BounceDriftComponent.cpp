#include "effects/BounceDriftComponent.h"

#include "anim/tbAnimComponent.h"

namespace {

/// Moves one axis, reflecting the velocity at either side of the box.
f32 Bounce(f32 at, f32* velocity, f32 dt, f32 origin, f32 half) {
    f32 next = at + *velocity * dt;
    if (next >= origin + half) {
        next = origin + half;
        *velocity = -*velocity;
    } else if (next <= origin - half) {
        next = origin - half;
        *velocity = -*velocity;
    }
    return next;
}

}  // namespace

BounceDriftComponent::BounceDriftComponent(tbAnimComponent* anim, f32 speed, f32 radius)
    : m_anim(anim), m_speed(speed), m_halfExtents(radius + 0.1f, radius, radius),
      m_origin(anim ? anim->GetOffset() : tbVector3()), m_velocity(speed, speed, 0.0f) {}

void BounceDriftComponent::Update(float dt) {
    if (!m_anim || !m_active) return;
    tbVector3 offset = m_anim->GetOffset();
    offset.x = Bounce(offset.x, &m_velocity.x, dt, m_origin.x, m_halfExtents.x);
    offset.y = Bounce(offset.y, &m_velocity.y, dt, m_origin.y, m_halfExtents.y);
    m_anim->SetOffset(offset);
}

void BounceDriftComponent::SetActive(bool active, bool snapBack) {
    m_active = active;
    if (!snapBack || !m_anim) return;
    tbVector3 offset = m_anim->GetOffset();
    offset.x = m_origin.x;
    offset.y = m_origin.y;
    m_anim->SetOffset(offset);
}

void BounceDriftComponent::SetDirection(const tbVector3& direction) {
    m_velocity = tbVector3(direction.x * m_speed, direction.y * m_speed, 0.0f);
}
