#include "enemies/DireWolfProj.h"

#include <algorithm>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef DireWolfProj::kWolfFireballAttack = {1.0f,    10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.5f, 0,
                                                     nullptr, 0.0f};

namespace {

constexpr int32 kDireWolfProjCullMode = 4;
constexpr f32 kDireWolfProjDepth = 0.7f;
constexpr uint32 kDireWolfProjPriority = 5;
constexpr uint32 kWalkerMask = kPhysMask_Solid;
constexpr f32 kDireWolfProjGravity = -30.0f;
constexpr f32 kDireWolfProjIgniteMargin = 1.0f, kDireWolfProjIgniteVolume = 0.8f;
constexpr f32 kDireWolfProjWindFactor = 0.8f;
enum DireWolfProjSound : int32 { kDireWolfProjSound_Ignite = 455 };

}  // namespace

DireWolfProj::DireWolfProj(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
                           const tbVector3& velocity)
    : EnemyShot(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetCullMode(kDireWolfProjCullMode);
    GetTransform().SetScale(scale);
    SetPosition(position);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kDireWolfProjDepth));
    m_pAnim->PlaySequence("idle", -1, 1.0f, true);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this,
            tbAnimShapeBodyDef(position, m_pAnim, "world_collision").Gravity(1.0f).Priority(kDireWolfProjPriority));
    }
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetCollisionFilter(0, kWalkerMask);
        m_pBody->m_acceleration.y = 0.0f;
        // Bounces need the speed it lands with.
        m_pBody->m_stopOnLanding = 0;
        m_pBody->SetContactListener(this);
        AttachPhysicsComponent(m_pBody, true);
    } else {
        tbLog("DireWolfProj: no body (\"%s\" lacks \"world_collision\"); the fireball only flies its sprite\n",
              kBundle);
    }
    AddSound();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition();
    if (camera && camera->IsPointOnScreen(at.x, at.y, at.z, kDireWolfProjIgniteMargin, false)) {
        PickupUtil::PlaySound(m_sound, kDireWolfProjSound_Ignite, kDireWolfProjIgniteVolume);
    }
    m_wind.SetTarget(m_pBody, kDireWolfProjWindFactor, kDireWolfProjWindFactor, 1.0f);
    m_wind.SetActive(false);
    AddComponent(&m_wind, false);
    SetUpCombat(env, 4, 1, &kWolfFireballAttack);
    if (m_pBody) {
        m_pBody->SetVelocity(velocity);
        m_pBody->m_acceleration.y = kDireWolfProjGravity;
    }
    m_wind.SetActive(true);
    if (scale.x < 0.0f) FaceLeft();
}

DireWolfProj::~DireWolfProj() { RemoveComponent(&m_wind); }

uint32 DireWolfProj::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return 0;
}

void DireWolfProj::OnKilled(const AttackData& attack) {
    (void)attack;
    Burst();
}

void DireWolfProj::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    Burst();
}

void DireWolfProj::Burst() {
    if (m_bursting) return;
    m_bursting = true;
    m_wind.SetActive(false);
    m_combat.SetAttackEnabled(false);
    m_combat.SetDefenseMask(0);
    m_pAnim->PlaySequence("burst", 1, 1.0f, true);
    if (m_pBody) m_pBody->SetVelocity(tbVector3());
}

void DireWolfProj::Update(float dt) {
    tbActor::Update(dt);
    if (IsDestroyPending()) return;
    if (m_bursting) {
        if (m_pBody) m_pBody->SetVelocity(tbVector3());
        if (PickupUtil::IsSequenceDone(m_pAnim, "burst")) SetFlag(kFlag_DestroyPending);
        return;
    }
    if (!m_pBody) return;
    tbVector3 v = m_pBody->GetVelocity();
    if (m_pBody->IsTouchingCeiling()) v.y = 0.0f;
    if (m_pBody->IsOnGround()) {
        ++m_bounces;
        if (m_bounces < kBouncesBeforeBurst) {
            v.y = std::min(-v.y, kMaxBounceSpeed);
        } else {
            m_pBody->SetVelocity(v);
            Burst();
            return;
        }
    }
    if (m_pBody->IsTouchingAnyWall()) v.x = -v.x;
    m_pBody->SetVelocity(v);
}

void DireWolfProj::OnCollision(const tbCollisionContact& contact) {
    if (m_bursting || !contact.other || !(contact.otherShape.GetCategoryBits() & kKilledCategory)) return;
    auto* actor = dynamic_cast<tbActor*>(contact.other->GetOwner());
    // Only an entity that takes hits, and only while it lives: a body of that category on a
    // plain actor has no listener to tell, and a dead core has been killed already.
    CombatCore* core = actor ? actor->FindComponent<CombatCore>() : nullptr;
    if (!core || !core->GetListener() || core->IsDead() || actor == m_lastKilled.Get()) return;
    m_lastKilled.Set(actor);
    core->GetListener()->OnKilled(m_combat.GetAttackData());
}
