#include "bosses/GigaZovaProj.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"

const AttackDef GigaZovaProj::kAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.5f, 0, nullptr, 0.0f};

namespace {

constexpr tbVector3 kGigaZovaProjHalf(0.8f, 0.8f, 1.0f);
constexpr tbVector3 kGigaZovaProjSpriteOffset(0.0f, 0.0f, -4.0f);
constexpr uint32 kGigaZovaProjPriority = 5;
constexpr uint32 kGigaZovaProjDefenseMask = 4, kGigaZovaProjAttackMask = 1;
constexpr f32 kGigaZovaProjTrailZ = -3.9f;
constexpr f32 kGigaZovaProjTrailBase = 0.05f, kGigaZovaProjTrailSpread = 0.1f;
constexpr f32 kGigaZovaProjPaletteRate = 0.5f;
constexpr int32 kGigaZovaProjSound_Fire = 422;

}  // namespace

f32 GigaZovaProj::WobbleAngle(int32 shot, f32 t) {
    const f32 side = (shot % 2 != 0) ? -1.0f : 1.0f;
    return std::sin(side * kWobbleRate * t);
}

GigaZovaProj::GigaZovaProj(tbEnv* env, const tbVector3& position, const tbVector3& direction, int32 shot)
    : EnemyShot(env, nullptr), m_state(this), m_direction(direction), m_shot(shot) {
    AddComponent(&m_state, false);
    m_state.SetState(kState_Flying);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, kGigaZovaProjSpriteOffset);
    m_pAnim->PlaySequence("fireball", -1, 1.0f);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(position, kGigaZovaProjHalf).Priority(kGigaZovaProjPriority).PlaceBody());
    }
    if (m_pBody) {
        m_pBody->SetCollisionFilter(0, 0);
        AttachPhysicsComponent(m_pBody, true);
    } else {
        tbLog("GigaZovaProj: no physics world; the fireball cannot fly\n");
    }
    SetUpCombat(env, 0, 0, nullptr);
    m_combat.SetFollowFacing(false);
    SetPosition(position);
    SetCullMode(kCull_Never);
    AddSound();
    PickupUtil::PlaySound(m_sound, kGigaZovaProjSound_Fire);
}

GigaZovaProj::~GigaZovaProj() { RemoveComponent(&m_state); }

void GigaZovaProj::Update(float dt) {
    m_frameTime = dt;
    if (gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv())) {
        m_pAnim->GetRenderObject().m_paletteCyclePhase = kGigaZovaProjPaletteRate * screen->GetTime();
    }
    tbActor::Update(dt);
}

void GigaZovaProj::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    m_state.SetState(kState_Burst);
}

void GigaZovaProj::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Flying:
            m_combat.SetAttackMask(kGigaZovaProjAttackMask);
            m_combat.SetDefenseMask(kGigaZovaProjDefenseMask);
            ArmAttack(kAttack);
            break;
        case kState_Burst:
            m_pAnim->PlaySequence("fireballBurst", 1, 1.0f, true);
            m_combat.SetAttackMask(0);
            m_combat.SetDefenseMask(0);
            if (m_pBody) m_pBody->SetVelocity(tbVector3());
            break;
        default: break;
    }
}

void GigaZovaProj::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Flying: {
            const f32 angle = WobbleAngle(m_shot, t);
            const f32 c = std::cos(angle), s = std::sin(angle);
            const tbVector3 turned(m_direction.x * c - m_direction.y * s, m_direction.x * s + m_direction.y * c, 0.0f);
            if (m_pBody) m_pBody->SetVelocity(tbVector3(turned.x * kSpeed, turned.y * kSpeed, 0.0f));
            if (t >= kLifetime) SetFlag(kFlag_DestroyPending);
            m_trailTimer -= m_frameTime;
            if (m_trailTimer <= 0.0f) {
                auto* flame = new AnimEffect(GetEnv(), GetPosition(), kBundle, "fireballBurst", 0, false);
                flame->Update(0.0f);
                flame->SetDepth(kGigaZovaProjTrailZ);
                GetEnv()->AddActor(flame);
                m_trailTimer = kGigaZovaProjTrailBase + kGigaZovaProjTrailSpread * tbRandom::Unit();
            }
            break;
        }
        case kState_Burst:
            if (m_pAnim->GetLoopsRemaining() == 0) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}
