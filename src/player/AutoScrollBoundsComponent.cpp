#include "player/AutoScrollBoundsComponent.h"

#include "framework/gkEnvAutoScroll.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

tbList& Registry() {
    static tbList s_components;
    return s_components;
}

}  // namespace

AutoScrollBoundsComponent::AutoScrollBoundsComponent() : m_link(this) { Registry().PushBack(&m_link); }

// The link unlinks itself, so a deleted component never stays in the list.
AutoScrollBoundsComponent::~AutoScrollBoundsComponent() = default;

int32 AutoScrollBoundsComponent::GetRegisteredCount() { return Registry().GetSize(); }

void AutoScrollBoundsComponent::UpdateAll(f32 dt) {
    // A body is guarded once a step: a second component on it (a player has two keepers) would
    // add the catch-up again.
    constexpr int32 kMaxGuarded = 64;
    const tbPhysicsComponentBox2D* guarded[kMaxGuarded] = {};
    int32 count = 0;
    Registry().ForEach<AutoScrollBoundsComponent>([&](AutoScrollBoundsComponent* component) {
        if (dt > 0.0f && component->m_dt <= 0.0f) component->m_dt = dt;
        const tbPhysicsComponentBox2D* body = component->m_body;
        bool seen = false;
        for (int32 i = 0; i < count && body; ++i) seen = seen || guarded[i] == body;
        if (seen) {
            component->m_removed = component->m_carry = tbVector3();
            component->m_pushedLeft = component->m_pushedRight = false;
            return;
        }
        if (body && count < kMaxGuarded) guarded[count++] = body;
        component->ApplyBounds();
    });
}

tbEnv* AutoScrollBoundsComponent::GetScreen() const {
    if (m_screen) return m_screen;
    auto* owner = dynamic_cast<tbActor*>(GetOwner());
    return owner ? owner->GetEnv() : nullptr;
}

void AutoScrollBoundsComponent::ApplyBounds() {
    m_removed = tbVector3();
    m_carry = tbVector3();
    const gkEnvAutoScroll* scroll = g_autoScroll;
    const tbEnv* screen = GetScreen();
    const tbGameCamera* camera = screen ? screen->GetGameCamera() : nullptr;
    if (!scroll || !camera || !tbPhysicsCharacterBox2D::IsCharacter(m_body)) {
        if (m_blocked) {
            m_blocked = false;
            m_enabled = true;
        }
        m_pushedLeft = m_pushedRight = false;
        return;
    }
    auto* body = static_cast<tbPhysicsCharacterBox2D*>(m_body);
    m_pushedLeft = m_pushedRight = false;
    const f32 centre = camera->GetPosition().x;
    const f32 halfView = camera->GetViewWidth() * 0.5f;
    const f32 viewLeft = centre - halfView, viewRight = centre + halfView;
    const tbVector3 at = body->GetPosition();
    const f32 nextX = at.x + body->GetStepDisplacement().x;
    const f32 half = body->GetHalfExtents().x;
    const f32 dt = m_dt;
    const f32 scrollX = scroll->GetScrollVelocity().x;

    if (viewLeft > nextX - half && scroll->IsLeftWallActive()) {
        if (!m_enabled) return;
        tbVector3 movement = body->GetMovement();
        if (movement.x < 0.0f) {
            m_removed.x -= movement.x;
            movement.x = 0.0f;
        }
        tbVector3 velocity = body->GetVelocity();
        if (velocity.x < 0.0f) velocity.x = 0.0f;
        body->SetVelocity(velocity);
        movement.x += dt != 0.0f ? (viewLeft + half - at.x) / dt : 0.0f;
        body->SetMovement(movement);
        m_removed.x += scrollX;
        m_carry.x += scrollX;
        m_pushedLeft = true;
    } else if (viewRight < nextX + half && scroll->IsRightWallActive()) {
        if (!m_enabled) return;
        tbVector3 movement = body->GetMovement();
        if (movement.x > 0.0f) {
            m_removed.x -= movement.x;
            movement.x = 0.0f;
        }
        tbVector3 velocity = body->GetVelocity();
        if (velocity.x > 0.0f) velocity.x = 0.0f;
        body->SetVelocity(velocity);
        movement.x += dt != 0.0f ? (viewRight - half - at.x) / dt : 0.0f;
        body->SetMovement(movement);
        m_removed.x += scrollX;
        m_carry.x += scrollX;
        m_pushedRight = true;
    } else if (m_blocked && scroll->IsAnyWallActive()) {
        m_blocked = false;
        m_enabled = true;
    }
}
