#include "player/KnockbackComponent.h"

#include "framework/SessionManager.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

// Session modifier flags: stronger pushes, and none at all.
constexpr int32 kFlag_StrongKnockback = 165;
constexpr int32 kFlag_NoKnockback = 166;
constexpr f32 kStrongKnockbackFactor = 2.5f;

/// The view edges stop a push a unit before the edge itself.
constexpr f32 kKnockbackComponentViewEdgeMargin = -1.0f;
constexpr f32 kKnockbackComponentViewFactor = 1.0f;
/// The ledge ray starts this far inside the body's bottom (or top).
constexpr f32 kRayInset = 0.2f;

}  // namespace

KnockbackComponent::KnockbackComponent(tbPhysicsComponentBox2D* body, f32 speed, f32 active)
    : m_body(body), m_speed(speed), m_active(active) {}

void KnockbackComponent::SetTargets(tbEnv* screen, tbPhysicsComponentBox2D* body) {
    m_screen = screen;
    m_body = body;
}

f32 KnockbackComponent::WithSessionRules(f32 speed) {
    if (g_sessionManager.IsFlagSet(kFlag_StrongKnockback)) speed *= kStrongKnockbackFactor;
    if (g_sessionManager.IsFlagSet(kFlag_NoKnockback)) speed = 0.0f;
    return speed;
}

void KnockbackComponent::Start(f32 speed, f32 active, f32 deceleration) {
    m_speed = WithSessionRules(speed);
    m_active = active;
    m_deceleration = deceleration;
}

void KnockbackComponent::SetSpeed(f32 speed) { m_speed = WithSessionRules(speed); }

bool KnockbackComponent::IsLedgeAhead(f32 dy, f32 dx, bool left) const {
    if (!m_body || !m_body->GetPhysicsWorld()) return false;
    const tbVector3 position = m_body->GetPosition();
    const tbVector3 half = m_body->GetHalfExtents();
    const f32 x = position.x + (dx != 0.0f ? dx : (left ? -1.0f : 1.0f));
    const f32 y = dy > 0.0f ? position.y - half.y + kRayInset : position.y + half.y - kRayInset;
    const tbVector3 from(x, y, 0.0f), to(x, y - dy, 0.0f);
    return !m_body->GetPhysicsWorld()->RayCastHit(from, to, m_body->GetMaskBits());
}

void KnockbackComponent::Update(float dt) {
    if (m_delay > 0.0f) {
        m_delay -= dt;
        return;
    }
    if (m_active <= 0.0f) return;
    const f32 start = m_speed;
    f32 deceleration = m_deceleration;
    if (m_body && m_screen) {
        const tbGameCamera* camera = m_screen->GetGameCamera();
        const f32 x = m_body->GetPosition().x;
        if (m_stopAtViewEdge && camera) {
            if (m_speed > 0.0f &&
                camera->IsRightOfView(x, kKnockbackComponentViewEdgeMargin, kKnockbackComponentViewFactor, false))
                m_speed = 0.0f;
            if (m_speed < 0.0f &&
                camera->IsLeftOfView(x, kKnockbackComponentViewEdgeMargin, kKnockbackComponentViewFactor, false))
                m_speed = 0.0f;
        }
        if (m_stopAtLedges && m_speed != 0.0f) {
            const bool left = m_speed < 0.0f;
            if (IsLedgeAhead(kLedgeDrop, left ? -kLedgeAhead : kLedgeAhead, left)) m_speed = 0.0f;
        }
        m_body->AddMovementX(m_speed);
        const bool onIce = (m_body->GetGroundCategories() & kIceCategory) != 0;
        if (m_iceFactor != 0.0f && (onIce || m_iceAlways)) deceleration *= m_iceFactor;
    }
    m_speed -= deceleration * dt;
    if ((start >= 0.0f && m_speed <= 0.0f) || (start <= 0.0f && m_speed >= 0.0f)) {
        m_active = 0.0f;
        m_speed = 0.0f;
        m_deceleration = 0.0f;
    }
}
