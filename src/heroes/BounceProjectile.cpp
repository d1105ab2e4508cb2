#include "heroes/BounceProjectile.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/LightningFlashComponent.h"
#include "framework/AchievementCounterComponent.h"
#include "framework/SubWeaponUtil.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kGravityScale = 2.0f;
/// Until then the level may not be in place yet, so a start inside it is trusted.
constexpr f32 kSettledScreenTime = 1.0f / 12.0f;
constexpr f32 kBounceProjectileTrailStep = 1.0f / 60.0f;
constexpr f32 kTrailDepth = 0.71f;
constexpr int32 kTailEntries[BounceProjectile::kTailCount] = {3, 6, 9};
constexpr f32 kNoBodyHalfWidth = 0.4f;
constexpr f32 kBounceProjectileNormalThreshold = 0.1f;
constexpr int32 kBounceProjectileRelic = 10;
constexpr uint32 kMode_EndOnDamageHit = 0x1u;
constexpr uint32 kBounceProjectileHit_Protected = 0x2u;
constexpr uint32 kBounceProjectileHit_Killed = 0x200u;
constexpr uint32 kHit_Burst = 0x4000u;

}  // namespace

tbVector3 BounceProjectile::ChooseStart(tbEnv* env, const tbVector3& start, const tbVector3& fallbackStart,
                                        const tbVector3& size) {
    if (!env || env->GetEnvTime() <= kSettledScreenTime) return start;
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
    if (!world) return start;
    const tbShape box(start, size.x, size.y, size.z > 0.0f ? size.z : 0.5f);
    return world->QueryShape(box, kStartMask, 0, false, 0) ? fallbackStart : start;
}

BounceProjectile::BounceProjectile(tbEnv* env, const tbVector3& start, const tbVector3& fallbackStart,
                                   const tbVector3& velocity, const ProjectileParams& params, uint32 attackFlags)
    : Projectile(env, ChooseStart(env, start, fallbackStart, params.size), velocity, params),
      m_bounceVelocity(velocity) {
    m_bounceVelocity.z = 0.0f;
    SetTypeKey(kTypeKey);
    if (tbPhysicsComponentBox2D* body = GetPhysics()) {
        body->EnableGravity(true);
        body->SetGravityScale(kGravityScale);
    }
    SetCullMode(kCull_OutsideView);
    CombatCore& combat = GetCombat();
    combat.GetAttackData().AddFlags(attackFlags);
    auto* lightning = new LightningFlashComponent();
    lightning->SetTargets(this, GetAnim());
    AddComponent(lightning, true);
    combat.SetFollowFacing(false);
    combat.GetAttackData().SetAttacker(this);

    const tbVector3 from = GetPosition();
    for (tbVector3& p : m_vPosTrail) p = from;
    for (tbAnimComponent*& tail : m_tails) {
        tail = new tbAnimComponent(&passWorld);
        if (params.anbPath) tail->SetAnimResource(params.anbPath, params.paletteObject);
        tail->PlaySequence("tail", -1, 0.0f, true);
        tail->SetPosition(m_vPosTrail[0]);
        AddComponent(tail, true);
    }
}

void BounceProjectile::StepTrail() {
    tbAnimComponent* anim = GetAnim();
    for (int32 i = kTrailLength - 1; i >= 2; --i) {
        TB_ASSERT(i < int32(TB_ARRAY_SIZE(m_vPosTrail)), "BounceProjectile");
        m_vPosTrail[i] = m_vPosTrail[i - 1];
        m_vPosTrail[i].z = kTrailDepth;
    }
    m_vPosTrail[1] = anim ? anim->GetPosition() : GetPosition();
    m_vPosTrail[1].z = kTrailDepth;
    for (int32 k = 0; k < kTailCount; ++k) {
        tbAnimComponent* tail = m_tails[k];
        tail->SetPosition(m_vPosTrail[kTailEntries[k]]);
        tail->ToggleVisible();
        if (anim) tail->SetOverridePalette(anim->GetOverridePalette());
    }
}

void BounceProjectile::BounceAtCameraEdge() {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbPhysicsComponentBox2D* body = GetPhysics();
    if (!camera) return;
    tbVector3 v = body ? body->GetLinearVelocity() : m_bounceVelocity;
    const f32 sign = v.x < 0.0f ? -1.0f : 1.0f;
    const f32 half = body ? body->GetHalfExtents().x : kNoBodyHalfWidth;
    const tbShape& bounds = camera->GetBoundsOverride();
    // A level without rooms leaves the box empty: there is no edge to turn at.
    if (bounds.GetHalfExtentsRef().x <= 0.0f) return;
    const tbVector3 ahead(GetPosition().x + half * sign, bounds.GetCenterRef().y, bounds.GetCenterRef().z);
    if (camera->IsPointInBoundsOverride(ahead)) return;
    v.x = -sign * kBounceSpeedX;
    if (body) body->SetLinearVelocity(v);
    m_bounceVelocity.x = v.x;
}

void BounceProjectile::Update(float dt) {
    Projectile::Update(dt);
    if (IsDestroyPending()) return;
    m_trailTimer -= dt;
    if (m_trailTimer <= 0.0f) {
        m_trailTimer = kBounceProjectileTrailStep;
        StepTrail();
    }
    BounceAtCameraEdge();
    if (tbPhysicsComponentBox2D* body = GetPhysics()) {
        m_bounceVelocity = body->GetLinearVelocity();
        m_bounceVelocity.z = 0.0f;
    }
    GetCombat().GetAttackData().SetKnockbackDir(tbVector3(m_bounceVelocity.x < 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f));
}

void BounceProjectile::OnCollision(const tbCollisionContact& contact) {
    if (IsDestroyPending()) return;
    if (contact.other && (contact.other->GetCategoryBits() & kBurstCategory)) {
        Burst();
        return;
    }
    const tbVector3& n = contact.normal;
    if (n.x > kBounceProjectileNormalThreshold) {
        m_bounceVelocity.x = kBounceSpeedX;
    } else if (n.x < -kBounceProjectileNormalThreshold) {
        m_bounceVelocity.x = -kBounceSpeedX;
    }
    // Only a falling orb is sent up, only a rising one down.
    if (n.y > kBounceProjectileNormalThreshold && m_bounceVelocity.y <= 0.0f) {
        m_bounceVelocity.y = kBounceSpeedY;
    } else if (n.y < -kBounceProjectileNormalThreshold && m_bounceVelocity.y >= 0.0f) {
        m_bounceVelocity.y = -kBounceSpeedY;
    }
    m_bounceVelocity.z = 0.0f;
    if (tbPhysicsComponentBox2D* body = GetPhysics()) body->SetLinearVelocity(m_bounceVelocity);
}

void BounceProjectile::OnAttackLanded(CombatCore*, uint32 flags) {
    if ((GetFlags() & kMode_EndOnDamageHit) || (flags & kHit_Burst)) Burst();
    if ((flags & kBounceProjectileHit_Protected) && GetPhysics()) {
        tbVector3 v = GetPhysics()->GetLinearVelocity();
        v.x = -v.x;
        GetPhysics()->SetLinearVelocity(v);
        m_bounceVelocity.x = v.x;
    }
    if (flags & kBounceProjectileHit_Killed) {
        SubWeaponUtil::MarkSubWeaponKill(kBounceProjectileRelic);
        gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
        if (AchievementCounterComponent* streak = screen ? screen->GetAchievementCounter() : nullptr)
            streak->CountEvent();
    }
}

void BounceProjectile::Burst() {
    if (HasFlag(Player::kActorFlag_Copy) || IsDestroyPending()) return;
    if (!HasFlag(kActorFlag_NoPuff) && GetEnv()) {
        auto* puff = new AnimEffect(GetEnv(), GetPosition(), 0, IsFacingLeft());
        puff->AddLightningFlash();
        GetEnv()->AddActor(puff, true);
    }
    SetFlag(kFlag_DestroyPending);
}
