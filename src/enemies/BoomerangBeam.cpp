#include "enemies/BoomerangBeam.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "framework/BodySwap.h"
#include "math/tbMathUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kBoomerangBeamDepth = -5.0f;
constexpr tbVector3 kBoomerangBeamHalfSize{1.2f, 1.2f, 1.0f};
constexpr uint32 kBoomerangBeamPriority = 5, kBoomerangBeamStoryMask = kPhysCategory_Level;
constexpr uint32 kBoomerangBeamDefenseMask = 4, kBoomerangBeamAttackMask = 1, kBoomerangBeamBattleAttackMask = 4;
constexpr f32 kFadeSpeed = 0.5f;
constexpr int32 kBoomerangBeamPuffEffect = 0;
constexpr uint32 kBoomerangBeamActorFlag_IgnoreTimeScale = 1;

}  // namespace

BoomerangBeam::BoomerangBeam(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& velocity,
                             bool battle)
    : tbActor(env, spawnPoint), m_combat(this), m_velocity(velocity), m_battle(battle) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    const char* bundle = battle ? kBattleBundle : BodySwap::GetVariantPath(kStoryBundleRecord, 0);
    m_anim = PickupUtil::AddSprite(this, bundle, tbVector3(0.0f, 0.0f, kBoomerangBeamDepth));
    m_anim->PlaySequence("wallProjectile", -1, 1.0f, true);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateCharacterBody(
            world, this,
            tbCharacterBodyDef(position, kBoomerangBeamHalfSize).Priority(kBoomerangBeamPriority).PlaceBody());
    }
    if (m_body) {
        m_body->SetUnitMass();
        m_body->SetCollisionFilter(0, battle ? 0 : kBoomerangBeamStoryMask);
        m_body->SetVelocity(m_velocity);
        m_body->m_acceleration.y = 0.0f;
        // Crawling needs the speed it meets a surface with.
        m_body->m_stopOnLanding = 0;
        AttachPhysicsComponent(m_body, true);
    }
    if (velocity.x > 0.0f) {
        m_anim->SetAngle(kPi / 2.0f);
    } else if (velocity.x < 0.0f) {
        m_anim->SetAngle(-kPi / 2.0f);
    }
    if (velocity.y > 0.0f) FlipVertical();
    m_combat.Init(env, m_anim, 1.0f, kBoomerangBeamDefenseMask, kBoomerangBeamAttackMask);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = battle ? kBattleAttack : kStoryAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetShapesRotate(true);
    AddComponent(&m_combat, false);
    if (battle) {
        m_combat.SetMasks(0, kBoomerangBeamBattleAttackMask);
        m_life = kBattleLife;
    }
}

BoomerangBeam::~BoomerangBeam() { RemoveComponent(&m_combat); }

uint32 BoomerangBeam::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return 0;
}

void BoomerangBeam::GetVelocity(tbVector3* out) const {
    if (out) *out = m_body ? m_body->GetVelocity() : m_velocity;
}

void BoomerangBeam::OnBattleOver() {
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    if (!screen || !PickupUtil::IsBattleScreen(GetEnv())) return;
    auto* puff = new AnimEffect(GetEnv(), GetPosition(), kBoomerangBeamPuffEffect, false);
    puff->SetFlag(kBoomerangBeamActorFlag_IgnoreTimeScale);
    GetEnv()->AddActor(puff);
    SetFlag(kFlag_DestroyPending);
}

void BoomerangBeam::Crawl() {
    if (!m_body) return;
    const bool rising = m_velocity.y > 0.0f;
    const bool blockedY = rising ? m_body->IsTouchingCeiling() : (m_velocity.y < 0.0f && m_body->IsOnGround());
    if (blockedY) {
        if (rising) {
            // A ceiling ends it.
            m_velocity = tbVector3();
            m_life = 0.0f;
            return;
        }
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera) FaceTowardX(camera->GetPosition().x);
        m_velocity = tbVector3(ApplyFacing(std::fabs(m_velocity.y)), 0.0f, 0.0f);
        m_anim->SetAngle(IsFacingLeft() ? -kPi / 2.0f : kPi / 2.0f);
        return;
    }
    const bool blockedX =
        (m_velocity.x > 0.0f && m_body->IsTouchingWallRight()) || (m_velocity.x < 0.0f && m_body->IsTouchingWallLeft());
    if (blockedX) {
        m_anim->SetAngle(0.0f);
        m_velocity = tbVector3(0.0f, std::fabs(m_velocity.x), 0.0f);
        if (m_velocity.y > 0.0f && !IsUpsideDown()) FlipVertical();
    }
}

void BoomerangBeam::Update(float dt) {
    m_life -= dt;
    f32 speed = 1.0f;
    if (m_life <= -kFadeTime) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    if (m_life <= 0.0f) {
        m_combat.SetAttackEnabled(false);
        if (m_battle) {
            SetFlag(kFlag_DestroyPending);
            return;
        }
        speed = kFadeSpeed;
        m_anim->ToggleVisible();
    }
    if (!m_battle) Crawl();
    if (m_body) m_body->SetVelocity(m_velocity * speed);
    tbActor::Update(dt);
}
