#include "pickups/BubbleDizadi.h"

#include "anim/tbAnimComponent.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformComponent.h"
#include "world/tbEnv.h"

BubbleDizadi::BubbleDizadi(tbEnv* env, tbTransformComponent* owner, bool side, bool hittable)
    : m_owner(owner), m_env(env), m_combat(this), m_side(side) {
    m_sprite = new tbAnimComponent(&passWorld);
    m_sprite->SetAnimResource(kBundle);
    m_sprite->PlaySequence("smallBubble", -1, 1.0f, false);
    m_sprite->SetFollowTarget(owner, tbTransformFollowerComponent::kFollow_Position);
    m_sprite->SetOffset(tbVector3(0.0f, 0.0f, 0.5f));
    m_combat.Init(env, m_sprite, 1.0f, hittable ? 4u : 0u, 0);
}

BubbleDizadi::~BubbleDizadi() { delete m_sprite; }

void BubbleDizadi::Pop() {
    if (m_popped) return;
    m_popped = true;
    m_combat.SetDead(true);
    m_sprite->PlaySequence("smallBubbleBurst", 1, 1.0f, true);
}

bool BubbleDizadi::IsFinished() const { return !m_sprite->IsVisible(); }

uint32 BubbleDizadi::GetHitFlags(const AttackData&) { return (!m_combat.IsDead() && m_age >= kHittableAge) ? 1u : 0u; }

void BubbleDizadi::OnKilled(const AttackData&) { Pop(); }

void BubbleDizadi::Update(float dt) {
    if (m_age < 1.0f) m_age += dt;
    if (!m_popped && m_owner) {
        tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(m_env);
        const tbShape box(m_owner->GetPosition(), 0.1f, 0.1f, 0.5f);
        if (!world || !world->QueryShape(box, kWaterCategory, 0, false, 0)) Pop();
    }
    if (m_popped && m_sprite->IsVisible() && PickupUtil::IsSequenceDone(m_sprite, "smallBubbleBurst")) {
        m_sprite->SetVisible(false);
    }
    m_sprite->Update(dt);
    m_combat.Update(dt);
}
