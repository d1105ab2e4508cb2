#include "effects/GroundSpark.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/Explosion.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef GroundSpark::kAttack = {1.0f, 30.0f, {0.5f, 0.5f, 0.0f}, 0, 2, 0.0f, 1.0f, 0};

namespace {

constexpr const char* kGroundSparkBundle = "effects/slideSpark.anb";
constexpr const char* kGroundSparkIdle = "idle";
constexpr uint32 kGroundSparkFollowPositionScale = 5;
const tbVector3 kGroundSparkHalfSize(0.2f, 0.2f, 1.0f);
constexpr f32 kGroundSparkDensity = 2.0f;
constexpr uint32 kGroundSparkPriority = 5;
constexpr uint32 kGroundSparkBodyMask = kPhysMask_SolidNoGoo;
constexpr uint32 kEmbedCategories = kPhysMask_Firm;
constexpr f32 kEmbedRaise = 0.1f;
constexpr f32 kFreeTime = 0.1f;
constexpr uint32 kSparkMaskBit = 2;
constexpr int32 kStruckByType = 6;

constexpr int32 kState_Run = 0;
constexpr int32 kState_End = 1;
constexpr int32 kGroundSparkSound_Run = 330;
constexpr int32 kSound_Landed = 323;

tbPhysicsWorldComponent* GroundSparkPhysicsOf(tbEnv* env) {
    return env ? static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()))
               : nullptr;
}

}  // namespace

GroundSpark::GroundSpark(tbEnv* env, const tbVector3& position, f32 facing, int32 attackId, uint32 attackMask,
                         int32 playerIndex)
    : tbActor(env, nullptr), m_state(this), m_core(this) {
    AddComponent(&m_state, false);
    if (facing > 0.0f)
        FaceRight();
    else
        FaceLeft();
    SetCullMode(kCull_OutsideView);
    SetTypeKey(kTypeKey);

    m_anim = new tbAnimComponent(&passWorld);
    AnimEffect::LoadBundle(m_anim, kGroundSparkBundle);
    m_anim->SetOffset(tbVector3(0.6f, -0.2f, 0.7f));
    m_anim->SetFollowTarget(&GetTransform(), kGroundSparkFollowPositionScale);
    AddComponent(m_anim, true);

    SetPosition(position);
    tbPhysicsWorldComponent* world = GroundSparkPhysicsOf(env);
    if (world) {
        m_body = tbPhysicsUtils::CreateCharacterBody(world, this,
                                                     tbCharacterBodyDef(position, kGroundSparkHalfSize)
                                                         .Gravity(kGroundSparkDensity)
                                                         .Priority(kGroundSparkPriority));
        if (m_body) {
            m_body->SetCollisionFilter(0, kGroundSparkBodyMask);
            AttachPhysicsComponent(m_body, true);
        }
    } else {
        tbLog("GroundSpark: a spark was made on a screen without physics; it leaves at once\n");
    }

    m_core.Init(env, m_anim, 1.0f, 0, attackMask | kSparkMaskBit);
    m_core.SetAttack(kAttack);
    AttackData& attack = m_core.GetAttackData();
    attack.SetPlayerIndex(playerIndex);
    attack.SetId(attackId);
    attack.SetAttacker(this);
    m_core.SetOwnerEntity(this);
    AddComponent(&m_core, false);
    AddComponent(&m_sound, false);
    m_state.SetState(kState_Run);
}

GroundSpark::~GroundSpark() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_core);
    RemoveComponent(&m_state);
}

uint32 GroundSpark::GetHitFlags(const AttackData&) { return 0; }

void GroundSpark::OnDamaged(const AttackData& attack) {
    if (attack.GetType() == kStruckByType) m_state.SetState(kState_End);
}

void GroundSpark::OnAttackLanded(CombatCore*, uint32) {
    Explosion::PlayEvent(m_sound, kSound_Landed);
    m_state.SetState(kState_End);
}

void GroundSpark::OnEnterState() {
    if (m_state.GetState() != kState_Run) return;
    if (m_anim->HasSequence(kGroundSparkIdle)) m_anim->PlaySequence(kGroundSparkIdle, -1, 1.0f, false);
    Explosion::PlayEvent(m_sound, kGroundSparkSound_Run);
}

void GroundSpark::UpdateState() {
    if (m_state.GetState() == kState_End || !m_body) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    tbVector3 velocity = m_body->GetVelocity();
    velocity.x = IsFacingLeft() ? -kSpeed : kSpeed;
    m_body->SetVelocity(velocity);
    const f32 time = m_state.GetTimeInState();
    if (m_embedCheck) {
        if (time >= kFreeTime) {
            // Made inside solid ground: it never got free.
            SetFlag(kFlag_DestroyPending);
            return;
        }
        tbPhysicsWorldComponent* world = GroundSparkPhysicsOf(GetEnv());
        const tbShape box(GetPosition() + tbVector3(0.0f, kEmbedRaise, 0.0f), kGroundSparkHalfSize.x,
                          kGroundSparkHalfSize.y, kGroundSparkHalfSize.z);
        if (world && !world->QueryShape(box, kEmbedCategories, 0, true, 0)) m_embedCheck = false;
    }
    if ((!m_body->IsOnGround() || m_body->IsTouchingAnyWall()) && time >= kFreeTime) m_state.SetState(kState_End);
}
