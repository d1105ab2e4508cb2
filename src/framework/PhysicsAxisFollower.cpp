#include "framework/PhysicsAxisFollower.h"

#include "physics/tbPhysicsComponentBox2D.h"

PhysicsAxisFollower::PhysicsAxisFollower(tbPhysicsComponentBox2D* target, tbPhysicsComponentBox2D* source, uint32 axes)
    : m_axes(axes), m_target(target), m_source(source) {}

void PhysicsAxisFollower::Update(float) {
    if (!m_enabled || !m_target || !m_source) return;
    tbVector3 position = m_target->GetPosition();
    const tbVector3 source = m_source->GetPosition();
    if (m_axes & kAxis_X) position.x = source.x + m_offset.x;
    if (m_axes & kAxis_Y) position.y = source.y + m_offset.y;
    m_target->SetPosition(position);
}
