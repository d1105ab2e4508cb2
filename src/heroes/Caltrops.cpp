#include "heroes/Caltrops.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "effects/AnimEffect.h"
#include "framework/SessionManager.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "player/CrushDetector.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

const tbVector3 kCaltropHalf(0.4f, 0.4f, 0.0f);
const tbVector3 kCaltropPlacementHalf(0.4f, 0.4f, 1.0f);
constexpr uint32 kCaltropPlacementMask =
    kPhysCategory_Level | kPhysCategory_Platform | kPhysCategory_Hazard | kPhysCategory_Goo | kPhysCategory_Block;
constexpr uint32 kCaltropBodyMask = kPhysMask_Solid;
constexpr f32 kCaltropDensity = 3.0f;
constexpr f32 kCaltropDepth = 0.7f;
constexpr int32 kCaltropFollowFlags = 5;
constexpr uint32 kCaltropAttackMask = 2u, kCaltropDefence = 4u;
constexpr int32 kCaltropSession_ManyBounces = 241;
constexpr int32 kCaltropBounces = 1, kCaltropManyBounces = 3;
constexpr int32 kCaltropSound_Bounce = 293, kCaltropSound_Struck = 292;
constexpr int32 kCaltropAttack_Scythe = 26, kCaltropAttack_Stomp = 1;
constexpr uint32 kCaltropHit_Bounce = 2u, kCaltropHit_Damage = 1u;
constexpr int32 kCaltropType_MirrorBoss = 245;
constexpr int32 kCaltropMirrorGuardStates[] = {27, 29};
constexpr int32 kCaltropTumbleFrames = 4;
constexpr f32 kCaltropLandedSpin = 2.5f;
constexpr f32 kCaltropWallBounce = -0.75f, kCaltropStrikeBounce = -1.2f;
constexpr f32 kCaltropStruckSpeedX = 12.0f;
constexpr int32 kCaltropPuffType = 0;

const AttackDef kCaltropAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.5f, 0};

f32 CaltropSign(f32 v) { return v < 0.0f ? -1.0f : 1.0f; }

}  // namespace

Caltrops::Caltrops(tbEnv* env, const tbVector3& position, const tbVector3& fallback, const tbVector3& velocity,
                   tbActor*, uint32)
    : tbActor(env, nullptr), m_state(this), m_combat(this) {
    AddComponent(&m_state, false);
    if (g_sessionManager.IsFlagSet(kCaltropSession_ManyBounces)) m_bouncesLeft = kCaltropManyBounces;

    tbVector3 at = position;
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
    if (world &&
        world->QueryShape(tbShape(position, kCaltropPlacementHalf.x, kCaltropPlacementHalf.y, kCaltropPlacementHalf.z),
                          kCaltropPlacementMask, 0, false, 0)) {
        at.x = fallback.x;
    }

    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    m_anim->PlaySequence("tumble", -1, 1.0f, true);
    m_anim->SetFrame(int32(tbRandom::Next() % uint32(kCaltropTumbleFrames)));
    f32 speed = 1.0f;
    if (tbRandom::Next() % 3u == 0u) speed = f32(2 + int32(tbRandom::Next() % 3u));
    if (tbRandom::Next() % 2u == 0u) speed = -speed;
    m_anim->SetSpeed(speed);
    tbVector3 offset = m_anim->GetOffset();
    offset.z = kCaltropDepth;
    m_anim->SetOffset(offset);
    m_anim->SetFollowTarget(&GetTransform(), kCaltropFollowFlags);
    AddComponent(m_anim, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    if (world) {
        m_body = tbPhysicsUtils::CreateCharacterBody(world, this,
                                                     tbCharacterBodyDef(at, kCaltropHalf).Gravity(kCaltropDensity));
        if (m_body) {
            m_body->SetCollisionFilter(0, kCaltropBodyMask);
            m_body->SetVelocity(velocity);
            AttachPhysicsComponent(m_body, true);
            m_crush = new CrushDetector(env, m_body);
            AddComponent(m_crush, true);
        }
    }

    m_combat.Init(env, m_anim, 1.0f, 0, 0);
    m_combat.SetAttackMask(kCaltropAttackMask);
    m_combat.SetDefenseMask(kCaltropDefence);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kCaltropAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetAttackEnabled(true);
    m_combat.SetFollowFacing(false);
    m_combat.GetAttackData().SetKnockbackDirX(CaltropSign(velocity.x));
    AddComponent(&m_combat, false);
    m_lightning.SetTargets(this, m_anim);
    AddComponent(&m_lightning, false);

    SetPosition(at);
    SetCullMode(kCull_OutsideActive);
    m_state.SetState(kState_Tumble);
}

Caltrops::~Caltrops() {
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void Caltrops::Poof() {
    if (IsDestroyPending()) return;
    if (GetEnv()) {
        auto* puff = new AnimEffect(GetEnv(), GetPosition(), kCaltropPuffType, false);
        puff->AddLightningFlash();
        GetEnv()->AddActor(puff);
    }
    SetFlag(kFlag_DestroyPending);
}

void Caltrops::OnEnterState() {
    AttackData& attack = m_combat.GetAttackData();
    switch (m_state.GetState()) {
        case kState_Tumble:
            attack.SetFlags(attack.GetFlags() & ~kRestHitFlags);
            m_anim->PlaySequence("tumble", -1, m_anim->GetSpeed(), false);
            if (m_body) attack.SetKnockbackDirX(CaltropSign(m_body->GetVelocity().x));
            break;
        case kState_Rest:
            attack.SetFlags(attack.GetFlags() | kRestHitFlags);
            if (m_body) m_body->SetVelocity(tbVector3());
            m_anim->PlaySequence("idle", -1, 1.0f, true);
            break;
        default: break;
    }
}

void Caltrops::UpdateState() {
    if (GetClock() >= kLifetime) {
        Poof();
        return;
    }
    if (GetClock() >= kBlinkFrom) m_anim->ToggleVisible();
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera && GetCullMode() != kCull_OutsideView && m_body && m_body->GetVelocity().y <= 0.0f) {
        tbShape view;
        camera->GetViewBounds(view);
        if (view.GetCenterRef().y + view.GetHalfExtentsRef().y >= GetPosition().y) SetCullMode(kCull_OutsideView);
    }
    if (m_crush && m_crush->IsCrushed() && !IsDestroyPending()) {
        Poof();
        return;
    }
    if (m_state.GetState() == kState_Tumble) UpdateTumble();
}

void Caltrops::UpdateTumble() {
    if (!m_body) return;
    tbVector3 v = m_body->GetVelocity();
    if (v.x != 0.0f && m_body->IsBlockedHorizontally(v.x)) {
        v.x *= kCaltropWallBounce;
        m_anim->SetSpeed(-m_anim->GetSpeed());
        PickupUtil::PlaySound(m_sound, kCaltropSound_Bounce);
        m_body->SetVelocity(v);
    }
    if (m_body->IsOnGround() && v.y <= 0.0f) {
        if (m_bouncesLeft <= 0) {
            m_body->SetVelocity(tbVector3());
            m_state.SetState(kState_Rest);
            return;
        }
        Bounce(v.x);
        v = m_body->GetVelocity();
    }
    if (m_body->IsTouchingCeiling() && v.y > 0.0f) {
        v.y = 0.0f;
        m_body->SetVelocity(v);
    }
}

void Caltrops::Bounce(f32 oldSpeedX) {
    --m_bouncesLeft;
    f32 x = f32(tbRandom::Next() % 10u) * 1.5f - 7.5f;
    if (m_struck) x = std::fabs(x) * CaltropSign(oldSpeedX);
    f32 y = kBounceSpeedY;
    if (g_sessionManager.IsFlagSet(kCaltropSession_ManyBounces)) {
        x *= tbRandom::RangeF(1.0f, 3.0f);
        y = tbRandom::RangeF(2.0f, 5.0f) * kBounceSpeedY;
    }
    m_body->SetVelocity(tbVector3(x, y, 0.0f));
    m_anim->SetSpeed(oldSpeedX < 0.0f ? -kCaltropLandedSpin : kCaltropLandedSpin);
    PickupUtil::PlaySound(m_sound, kCaltropSound_Bounce);
}

uint32 Caltrops::GetHitFlags(const AttackData& attack) {
    if (attack.GetType() == kCaltropAttack_Scythe) return kCaltropHit_Bounce;
    if (attack.GetType() == kCaltropAttack_Stomp && attack.GetDamage() > 1.0f) return kCaltropHit_Damage;
    return 0u;
}

void Caltrops::Knock(f32 signX) {
    PickupUtil::PlaySound(m_sound, kCaltropSound_Struck);
    m_state.SetState(kState_Tumble);
    m_bouncesLeft = 1;
    m_struck = true;
    const f32 up = kBounceSpeedY + 2.0f * f32(tbRandom::Next() % 6u);
    if (m_body) m_body->SetVelocity(tbVector3(kCaltropStruckSpeedX * signX, up, 0.0f));
}

void Caltrops::OnInvulnerabilityHit(const AttackData& attack) { Knock(CaltropSign(attack.GetKnockbackDir().x)); }

void Caltrops::OnAttackLanded(CombatCore* target, uint32 flags) {
    if (flags & kCaltropHit_Damage) {
        Poof();
        return;
    }
    if (!(flags & kCaltropHit_Bounce)) return;
    tbActor* struck = target ? target->GetOwnerEntity() : nullptr;
    if (struck && struck->GetTypeKey() == kCaltropType_MirrorBoss) {
        const tbStateComponent* state = struck->FindComponent<tbStateComponent>();
        for (int32 s : kCaltropMirrorGuardStates) {
            if (state && state->GetState() == s) {
                Poof();
                return;
            }
        }
    }
    if (m_state.GetState() == kState_Tumble && m_body) {
        m_struck = true;
        tbVector3 v = m_body->GetVelocity();
        v.x *= kCaltropStrikeBounce;
        m_body->SetVelocity(v);
        m_anim->SetSpeed(-m_anim->GetSpeed());
    }
}
