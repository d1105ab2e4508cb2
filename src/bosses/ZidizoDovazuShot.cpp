#include "bosses/ZidizoDovazuShot.h"

#include "anim/tbAnimComponent.h"
#include "bosses/ZidizoDovazuBoss.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/Explosion.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {
constexpr const char* kZidizoDovazuShotShape = "world_collision";
}  // namespace

ZidizoDovazuShot::ZidizoDovazuShot(tbEnv* env, const tbVector3& position)
    : tbActor(env, nullptr), m_state(this), m_core(this) {
    m_variant = IsVariantRunning();
    m_state.SetState(0, true);
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    SetPosition(position);
    SetCullMode(kCull_Never);
}

ZidizoDovazuShot::~ZidizoDovazuShot() {
    RemoveComponent(&m_core);
    RemoveComponent(&m_sound);
    RemoveComponent(&m_state);
}

bool ZidizoDovazuShot::IsVariantRunning() {
    const ZidizoDovazuBoss* boss = ZidizoDovazuBoss::Get();
    return boss && boss->IsChaseVariant();
}

void ZidizoDovazuShot::MakeSprite(const char* bundle, const char* sequence, f32 z, f32 speed) {
    m_anim = PickupUtil::AddSprite(this, bundle, tbVector3(0.0f, 0.0f, z));
    if (!m_anim) return;
    m_anim->PlaySequence(sequence, -1, speed, true);
}

void ZidizoDovazuShot::MakeCore() {
    m_core.Init(GetEnv(), m_anim, 1.0f, 0, 0);
    m_core.SetOwnerEntity(this);
    m_core.SetMasks(0, 0);
    m_core.SetFollowFacing(false);
    AddComponent(&m_core, false);
}

void ZidizoDovazuShot::MakeBody(uint32 category, uint32 mask) {
    tbEnv* env = GetEnv();
    auto* world =
        env ? static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()))
            : nullptr;
    if (world && m_anim && m_anim->HasNode(kZidizoDovazuShotShape)) {
        m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(GetPosition(), m_anim, kZidizoDovazuShotShape).Gravity(1.0f));
    }
    if (!m_body) {
        tbLog("ZidizoDovazuShot %d: no \"%s\" box to build a body from; it flies without one\n", GetTypeKey(),
              kZidizoDovazuShotShape);
        return;
    }
    m_body->SetCollisionFilter(category, mask);
    AttachPhysicsComponent(m_body, true);
}

void ZidizoDovazuShot::Arm(const AttackDef& def, uint32 defenseMask, uint32 attackMask) {
    m_core.SetMasks(defenseMask, attackMask);
    AttackDef attack = def;
    attack.m_pAttacker = this;
    m_core.SetAttack(attack);
}

void ZidizoDovazuShot::Play(int32 event) { Explosion::PlayEvent(m_sound, event); }

bool ZidizoDovazuShot::IsOffScreen(f32 margin) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition();
    return camera && !camera->IsPointOnScreen(at.x, at.y, at.z, margin, false);
}

tbVector3 ZidizoDovazuShot::BodyVelocity() const { return m_body ? m_body->GetVelocity() : m_velocity; }

void ZidizoDovazuShot::SetBodyVelocity(const tbVector3& v) {
    m_velocity = v;
    if (m_body) m_body->SetVelocity(v);
}
