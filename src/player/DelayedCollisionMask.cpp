#include "player/DelayedCollisionMask.h"

#include "physics/tbPhysicsComponentBox2D.h"

DelayedCollisionMask::DelayedCollisionMask(tbPhysicsComponentBox2D* body, f32 delay, uint32 mask)
    : m_body(body), m_delay(delay), m_mask(mask), m_done(delay <= 0.0f ? 1 : 0) {}

void DelayedCollisionMask::Update(float dt) {
    if (m_done) return;
    m_delay -= dt;
    if (m_delay > 0.0f) return;
    m_done = 1;
    if (m_body) m_body->SetMaskBits(m_mask);
}
