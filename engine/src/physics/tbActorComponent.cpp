#include "physics/tbActorComponent.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbActor.h"

tbActorComponent::tbActorComponent(tbActor* actor, tbAnimComponent* anim, tbPhysicsComponentBox2D* physics)
    : m_actor(actor), m_anim(anim), m_physics(physics) {
    m_start = m_target = GetPosition();
}

tbVector3 tbActorComponent::GetPosition() const {
    if (m_actor) {
        if (m_physics) {
            const tbVector3 p = m_physics->GetPosition();
            return tbVector3(p.x, p.y, 0.0f);
        }
        return m_actor->GetPosition();
    }
    return m_anim ? m_anim->GetPosition() : tbVector3();
}

void tbActorComponent::MoveTo(f32 x, f32 y, f32 z) {
    m_start = GetPosition();
    m_target = tbVector3(x, y, z);
    m_stopped = 0;
    m_velocity.y = 0.0f;
    if (m_actor) {
        m_actor->FaceTowardX(x);
        m_velocity.x = m_actor->IsFacingLeft() ? -m_speed : m_speed;
    } else {
        const f32 sign = (m_anim && x < m_anim->GetPosition().x) ? -1.0f : 1.0f;
        if (m_anim) m_anim->SetScale(tbVector3(sign, 1.0f, 1.0f));
        m_velocity.x = sign * m_speed;
    }
}

void tbActorComponent::PlayAnim(const char* name, int32 loops, f32 speed) {
    TB_ASSERT(m_anim);
    if (m_anim) m_anim->PlaySequence(name, loops, speed);
}

void tbActorComponent::Update(float dt) {
    const bool moving = m_stopped == 0;
    if (moving && dt == 0.0f) return;
    if (!moving && (m_gravity == 0.0f || m_physics)) return;
    const f32 h = dt * m_gravity * 0.5f;
    m_velocity.y += h;
    tbVector3 next = GetPosition() + m_velocity * (dt * m_velocityScale);
    if (moving && m_stopAtTarget &&
        ((m_velocity.x > 0.0f && next.x >= m_target.x) || (m_velocity.x < 0.0f && next.x <= m_target.x))) {
        m_stopped = 1;
        next.x = m_target.x;
    }
    m_velocity.y += h;
    if (m_physics) {
        if (tbPhysicsCharacterBox2D::IsCharacter(m_physics) && dt != 0.0f) {
            tbPhysicsCharacterBox2D* character = static_cast<tbPhysicsCharacterBox2D*>(m_physics);
            const tbVector3 body = m_physics->GetPosition();
            character->SetVelocity(character->GetVelocity() + (next - body) * (1.0f / dt));
        }
        // Other bodies are moved by their own physics, never from here.
        return;
    }
    if (m_actor)
        m_actor->SetPosition(next);
    else if (m_anim)
        m_anim->SetPosition(next);
}
