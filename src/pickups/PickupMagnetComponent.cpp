#include "pickups/PickupMagnetComponent.h"

#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/Pickup.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"

namespace {

// Plain pickups, money bags, gems: the order they are caught in.
constexpr int32 kTypes[] = {135, 89, 137};

Pickup* AsPickup(tbActor* actor) { return dynamic_cast<Pickup*>(actor); }

}  // namespace

PickupMagnetComponent::PickupMagnetComponent(tbEnv* env, tbActor* owner) : m_env(env), m_owner(owner) {}

void PickupMagnetComponent::Spark() {
    if (!m_owner) return;
    const tbVector3 to = m_owner->GetPosition();
    // The tractor spark's look is the debris effects'; the magnet fixes where it starts and
    // how it spreads toward the owner.
    m_lastSpread = tbVector3(0.8f * (to.x - m_streakFrom.x), 0.8f * (to.y - m_streakFrom.y), 0.0f);
    ++m_streakSparks;
}

void PickupMagnetComponent::Update(float dt) {
    if (m_streakTimer > 0.0f) {
        m_streakTimer -= dt;
        if (m_streakTimer > 0.0f) {
            if ((int32(m_streakTimer * 60.0f) % 2) == 0) Spark();
        } else {
            m_streakTimer = 0.0f;
        }
    }
    if (m_timer <= 0.0f || !m_env || !m_owner) return;
    m_timer -= dt;
    const tbVector3 at = m_owner->GetPosition();
    for (int32 type : kTypes) {
        if (m_skipPlainPickups && type == Pickup::kTypeKey) continue;
        tbActor* found[kMaxPerType];
        const uint32 count = m_env->FindActorsByType(kMaxPerType, found, type);
        for (uint32 i = 0; i < count; ++i) {
            Pickup* pickup = AsPickup(found[i]);
            if (!pickup || (pickup->GetPosition() - at).Length() > m_range) continue;
            if (pickup->AttractTo(m_owner, false) && m_showStreak) {
                m_streakTimer = kStreakTime;
                m_streakFrom = pickup->GetPosition();
                Spark();
            }
        }
    }
}

void PickupMagnetComponent::GiveAttracted(int32 playerIndex) {
    if (!m_env) return;
    for (int32 type : kTypes) {
        if (m_skipPlainPickups && type == Pickup::kTypeKey) continue;
        tbActor* found[kMaxPerType];
        const uint32 count = m_env->FindActorsByType(kMaxPerType, found, type);
        for (uint32 i = 0; i < count; ++i) {
            Pickup* pickup = AsPickup(found[i]);
            if (!pickup || pickup->GetState() != Pickup::kState_Attracted ||
                pickup->GetStateComponent().IsStatePending())
                continue;
            const tbPhysicsComponentBox2D* body = pickup->GetPhysics();
            pickup->GiveTo(body ? body->GetLinearVelocity() : tbVector3(), playerIndex);
        }
    }
}
