#include "fighters/VantrixCardItem.h"

#include <cmath>

VantrixCardItem::VantrixCardItem(tbEnv* env, tbActor* owner, const tbVector3& position, tbActor* target)
    : BattleItemObject(env, owner, position, kEndState), m_combat(this) {
    m_target.Set(target);
    m_combat.SetOwnerEntity(this);
    // The core its hits count through; the card has no attack shape, so it strikes nothing.
    m_combat.Init(env, nullptr, 1.0f, 0, 0);
    AddComponent(&m_combat, false);
}

VantrixCardItem::~VantrixCardItem() { RemoveComponent(&m_combat); }

void VantrixCardItem::UpdateItem(f32 dt) {
    tbVector3 at = GetPosition();
    const tbActor* target = m_target.Get();
    if (target && !target->IsDestroyPending()) {
        const tbVector3 d = target->GetPosition() - at;
        const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length <= kReach) {
            StrikeOpponents(target->GetPosition(), kReach, kDamage, kForce, kLift);
            Finish();
            return;
        }
        const f32 step = std::fmin(length, kSpeed * dt);
        at += tbVector3(d.x / length * step, d.y / length * step, 0.0f);
    } else {
        at.y += kSpeed * dt;
    }
    SetPosition(at);
    if (GetAge() >= kLifetime) Finish();
}
