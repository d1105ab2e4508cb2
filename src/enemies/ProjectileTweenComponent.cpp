#include "enemies/ProjectileTweenComponent.h"

#include "physics/tbPhysicsComponentBox2D.h"

ProjectileTweenComponent::ProjectileTweenComponent(tbPhysicsComponentBox2D* body, uint32 curve, f32 seconds, f32 x,
                                                   f32 y, f32 z)
    : m_body(body), m_offset(x, y, z) {
    m_tween.Start(curve, seconds);
    if (body) m_start = body->GetPosition();
}

void ProjectileTweenComponent::Update(float dt) {
    m_tween.Update(dt);
    if (!m_body) return;
    const tbVector3 now = m_body->GetPosition();
    const f32 v = m_tween.m_value;
    m_body->SetPosition(tbVector3(m_offset.x != 0.0f ? m_start.x + v * m_offset.x : now.x,
                                  m_offset.y != 0.0f ? m_start.y + v * m_offset.y : now.y,
                                  m_offset.z != 0.0f ? m_start.z + v * m_offset.z : now.z));
}
