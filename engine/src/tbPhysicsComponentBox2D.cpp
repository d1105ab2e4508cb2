#include "tbPhysicsComponentBox2D.h"

#include <box2d/box2d.h>

tbVector3 tbPhysicsComponentBox2D::GetBodyPosition() const {
    if (!m_body) return tbVector3();
    const b2Vec2& p = m_body->GetPosition();
    return tbVector3(p.x, p.y, 0.0f);
}

void tbPhysicsComponentBox2D::SetBodyPosition(float x, float y) {
    if (!m_body) return;
    m_body->SetTransform(b2Vec2(x, y), m_body->GetAngle());
    // SetAwake(true) also zeroes the body's sleep time.
    m_body->SetAwake(true);
}
