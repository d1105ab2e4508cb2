#include "enemies/WormFireball.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackDef.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr tbVector3 kWormFireOffset{0.0f, 0.0f, 3.5f};
constexpr uint32 kWormFireAttackMask = 1, kWormFireDefenseMask = 4;

const AttackDef kWormFireAttack = [] {
    AttackDef a;
    a.m_damage = 1.0f;
    a.m_force = 10.0f;
    a.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
    a.m_type = 2;
    a.m_invulnerableTime = 0.5f;
    a.m_damageTimeout = 0.5f;
    return a;
}();

}  // namespace

WormFireball::WormFireball(tbEnv* env, const tbVector3& position, int32 fireCount, f32 lifetime)
    : tbActor(env, nullptr), m_combat(this), m_state(this), m_fireCount(fireCount), m_lifetime(lifetime) {
    SetPosition(position);
    AddComponent(&m_state, false);
    m_sprite = PickupUtil::AddSprite(this, kBundle, kWormFireOffset);
    m_sprite->PlaySequence("fireball", -1, 1.0f, true);
    m_combat.SetOwnerEntity(this);
    m_combat.Init(env, m_sprite, 1.0f, 0, 0);
    AddComponent(&m_combat, false);
    m_state.SetState(kState_Burning, true);
}

WormFireball::~WormFireball() {
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void WormFireball::OnEnterState() {
    if (m_state.GetState() == kState_Burning) {
        m_combat.SetAttackMask(kWormFireAttackMask);
        m_combat.SetDefenseMask(kWormFireDefenseMask);
        m_combat.SetAttack(kWormFireAttack);
    } else {
        m_combat.ClearAttackMask();
        m_sprite->PlaySequence("fireballBurst", 1, 1.0f, true);
    }
}

void WormFireball::UpdateState() {
    if (m_state.GetState() == kState_Burning) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const tbVector3 p = GetPosition();
        const bool inView = camera && camera->IsPointOnScreen(p.x, p.y, p.z, kViewMargin, false);
        m_combat.SetAttackMask(inView ? kWormFireAttackMask : 0);
        m_combat.SetDefenseMask(inView ? kWormFireDefenseMask : 0);
        if (m_state.GetTimeInState() >= m_lifetime) m_state.SetState(kState_Burst);
    } else if (m_sprite->HasFinished("fireballBurst") || !m_sprite->HasSequence("fireballBurst")) {
        SetFlag(kFlag_DestroyPending);
    }
}
