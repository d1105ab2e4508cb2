#include "bosses/GigaZovaFloorFireProj.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/GigaZovaHand.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef GigaZovaFloorFireProj::kAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.5f, 0, nullptr, 0.0f};
const AttackDef GigaZovaFloorFireProj::FloorFire::kAttack = {2.0f,    100.0f, {0.25f, 0.75f, 0.0f}, 0, 7, 0.0f, 1.0f, 2,
                                                             nullptr, 0.0f};

namespace {

constexpr tbVector3 kGigaZovaFloorFireHalf(0.75f, 0.75f, 1.0f);
constexpr tbVector3 kGigaZovaFloorFireSpriteOffset(0.0f, 0.0f, -4.0f);
constexpr uint32 kGigaZovaFloorFirePriority = 5;
constexpr uint32 kGigaZovaFloorFireRayMask = 32769;
constexpr f32 kGigaZovaFloorFireRise = 3.2f, kGigaZovaFloorFireReach = 6.4f;
constexpr int32 kGigaZovaFloorFireSound = 268;

}  // namespace

// --- The burning tile ----------------------------------------------------------------------------

GigaZovaFloorFireProj::FloorFire::FloorFire(tbEnv* env, const tbVector3& position, f32 delay)
    : tbActor(env, nullptr), m_combat(this), m_delay(delay) {
    SetCullMode(kCull_Never);
    SetPosition(position);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, -0.9f));
    if (delay == 0.0f) {
        m_pAnim->PlaySequence("groundFireIntro", 1, 1.0f, true);
    } else {
        m_pAnim->PlaySequence("groundFireIntro", 1, 0.0f, true);
        m_pAnim->SetVisible(false);
    }
    m_combat.Init(env, m_pAnim, 0.0f, 0, 1);
    AttackDef attack = kAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
}

GigaZovaFloorFireProj::FloorFire::~FloorFire() { RemoveComponent(&m_combat); }

void GigaZovaFloorFireProj::FloorFire::DieOut() {
    if (!m_pAnim->IsPlaying("groundFireOutro")) m_pAnim->PlaySequence("groundFireOutro", 1, 1.0f, true);
    m_delay = 0.0f;
    m_pAnim->SetVisible(true);
}

void GigaZovaFloorFireProj::FloorFire::Update(float dt) {
    tbActor::Update(dt);
    if (m_delay > 0.0f) {
        m_delay -= dt;
        if (m_delay > 0.0f) return;
        m_pAnim->SetVisible(true);
        m_pAnim->PlaySequence("groundFireIntro", 1, 1.0f, true);
        return;
    }
    if (m_pAnim->GetLoopsRemaining() != 0) return;
    if (m_pAnim->IsPlaying("groundFireIntro")) {
        m_pAnim->PlaySequence("groundFire", -1, 1.0f, true);
    } else {
        SetFlag(kFlag_DestroyPending);
    }
}

// --- The fireball --------------------------------------------------------------------------------

GigaZovaFloorFireProj::GigaZovaFloorFireProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity)
    : EnemyShot(env, nullptr), m_state(this) {
    AddComponent(&m_state, false);
    m_state.SetState(kState_Falling);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, kGigaZovaFloorFireSpriteOffset);
    m_pAnim->PlaySequence("fireballLargeIntro", 1, 1.0f, true);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterBody(world, this,
                                                      tbCharacterBodyDef(position, kGigaZovaFloorFireHalf)
                                                          .Gravity(1.0f)
                                                          .Priority(kGigaZovaFloorFirePriority)
                                                          .PlaceBody());
    }
    if (m_pBody) {
        m_pBody->SetCollisionFilter(0, 1);
        m_pBody->SetUnitMass();
        m_pBody->m_acceleration = tbVector3(0.0f, kGravity, 0.0f);
        m_pBody->SetVelocity(velocity);
        AttachPhysicsComponent(m_pBody, true);
    } else {
        tbLog("GigaZovaFloorFireProj: no physics world; the fireball cannot fall\n");
    }
    SetUpCombat(env, 0, 0, nullptr);
    m_combat.SetFollowFacing(false);
    SetPosition(position);
    SetCullMode(kCull_Never);
    AddSound();
}

GigaZovaFloorFireProj::~GigaZovaFloorFireProj() {
    if (m_sound) m_sound->Stop(kGigaZovaFloorFireSound, true);
    DieOutAll();
    RemoveComponent(&m_state);
}

GigaZovaFloorFireProj::FloorFire* GigaZovaFloorFireProj::GetFire(int32 i, bool right) const {
    if (i < 0 || i >= kMostTiles) return nullptr;
    return static_cast<FloorFire*>(m_fires[i][right ? 0 : 1].Get());
}

void GigaZovaFloorFireProj::DieOutAll() {
    for (auto& pair : m_fires) {
        for (tbActorRef& ref : pair) {
            if (auto* fire = static_cast<FloorFire*>(ref.Get())) fire->DieOut();
        }
    }
}

void GigaZovaFloorFireProj::Spread() {
    tbEnv* env = GetEnv();
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
    if (!env || !world) return;
    const tbVector3 origin(GigaZovaHand::RoundToTile(GetPosition().x), GetPosition().y + kGigaZovaFloorFireRise, 0.0f);
    for (int32 side = 0; side < 2; ++side) {
        const f32 dir = side == 0 ? 1.0f : -1.0f;
        for (int32 i = side == 0 ? 0 : 1; i < kMostTiles; ++i) {
            const f32 x = origin.x + kTile * f32(i) * dir;
            const tbVector3 from(x + 0.8f, origin.y, 0.0f);
            const tbRayCastResult hit =
                world->RayCast(from, from - tbVector3(0.0f, kGigaZovaFloorFireReach, 0.0f), kGigaZovaFloorFireRayMask);
            if (!hit.m_hit) break;
            auto* fire = new FloorFire(env, tbVector3(x, hit.m_point.y, 0.0f), f32(i) / 60.0f);
            m_fires[i][side].Set(fire);
            env->AddActor(fire);
        }
    }
}

void GigaZovaFloorFireProj::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Falling:
            m_combat.SetAttackMask(1);
            m_combat.SetDefenseMask(4);
            ArmAttack(kAttack);
            break;
        case kState_Burning:
            m_pAnim->PlaySequence("fireballLargeBurst", 1, 1.0f, true);
            if (m_pBody) {
                m_pBody->SetVelocity(tbVector3());
                m_pBody->m_acceleration = tbVector3();
            }
            m_combat.SetAttackMask(0);
            m_combat.SetDefenseMask(0);
            Spread();
            if (m_sound) PickupUtil::PlaySound(m_sound, kGigaZovaFloorFireSound);
            break;
        case kState_Ending: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

void GigaZovaFloorFireProj::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Falling:
            if (m_pAnim->IsPlaying("fireballLargeIntro") && m_pAnim->GetLoopsRemaining() == 0) {
                m_pAnim->PlaySequence("fireballLarge", -1, 1.0f, true);
            }
            if (m_pBody && m_pBody->IsOnGround()) {
                if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(8.0f, 0.3f);
                m_pBody->SetVelocity(tbVector3());
                m_pBody->m_acceleration = tbVector3();
                m_state.SetState(kState_Burning);
            }
            break;
        case kState_Burning:
            if (m_pAnim->IsPlaying("fireballLargeBurst") && m_pAnim->GetLoopsRemaining() == 0)
                m_pAnim->SetVisible(false);
            if (m_state.GetTimeInState() >= kBurnTime) {
                DieOutAll();
                if (m_sound) m_sound->Stop(kGigaZovaFloorFireSound, true);
                m_state.SetState(kState_Ending);
            }
            break;
        default: break;
    }
}
