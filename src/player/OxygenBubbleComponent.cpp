#include "player/OxygenBubbleComponent.h"

#include "core/tbRandomStream.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/OxygenBubble.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kWaterProbeHalfSize(0.2f, 0.1f, 0.2f);
/// A fixed seed: a replayed run breathes as it did.
constexpr uint32 kBreathSeed = 0x6f32;
constexpr f32 kBurstOffsetX = 0.1f, kBurstOffsetY = 0.5f;
constexpr f32 kBurstSpreadX = 1.2f, kBurstSpreadY = 2.0f;

/// The owner's offset turned with its facing.
tbVector3 Facing(const tbActor& owner, const tbVector3& offset) {
    return tbVector3(owner.IsFacingLeft() ? -offset.x : offset.x, offset.y, offset.z);
}

}  // namespace

OxygenBubbleComponent::OxygenBubbleComponent(tbActor* owner)
    : m_owner(owner), m_timer(BreathStream().Range(0.0f, kBreathPeriod)) {}

tbRandomStream& OxygenBubbleComponent::BreathStream() {
    static tbRandomStream s_breaths(kBreathSeed);
    return s_breaths;
}

void OxygenBubbleComponent::ResetBreathStream() { BreathStream().Seed(kBreathSeed); }

void OxygenBubbleComponent::SetEnabled(bool enabled) {
    const uint8 value = enabled ? 1 : 0;
    if (value != m_enabled) m_timer = tbRandom::Range(0.0f, kMaxDelay);
    m_enabled = value;
}

void OxygenBubbleComponent::SetAnim(const char* anbPath, const char* animName) {
    m_anbPath = anbPath ? anbPath : "";
    m_animName = animName ? animName : "";
}

bool OxygenBubbleComponent::CanSpawnAt(const tbVector3& point) const {
    if (!m_enabled) return false;
    if (!m_waterCheck) return true;
    tbEnv* env = m_owner ? m_owner->GetEnv() : nullptr;
    tbPhysicsWorldComponent* world =
        env ? static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()))
            : nullptr;
    return world &&
           world->QueryShape(tbShape(point, kWaterProbeHalfSize.x, kWaterProbeHalfSize.y, kWaterProbeHalfSize.z),
                             kPhysCategory_Water, 0, false, 0);
}

void OxygenBubbleComponent::Release(const tbVector3& at, bool burst) {
    tbEnv* env = m_owner->GetEnv();
    if (!env) return;
    auto* bubble = new OxygenBubble(env, at, burst);
    bubble->m_popOutsideWater = m_popOutsideWater;
    if (!m_anbPath.empty()) bubble->SetAnim(m_anbPath.c_str(), m_animName.c_str());
    env->AddActor(bubble);
}

void OxygenBubbleComponent::Update(float dt) {
    if (!m_enabled || !m_active || !m_owner) return;
    m_timer += dt;
    if (m_timer < kBreathPeriod) return;
    m_timer = 0.0f;
    const tbVector3 at = m_owner->GetPosition() + Facing(*m_owner, m_offset);
    if (CanSpawnAt(at)) Release(at, false);
}

void OxygenBubbleComponent::SpawnBubbles(int32 count) {
    if (!m_owner) return;
    for (int32 i = 0; i < count; ++i) {
        tbVector3 at = m_owner->GetPosition() + Facing(*m_owner, tbVector3(kBurstOffsetX, kBurstOffsetY, 0.0f));
        if (!CanSpawnAt(at)) continue;
        at += tbVector3(kBurstSpreadX * 0.5f - tbRandom::Unit() * kBurstSpreadX,
                        kBurstSpreadY * 0.5f - tbRandom::Unit() * kBurstSpreadY, 0.0f);
        Release(at, true);
    }
    m_timer = 0.0f;
}
