#include "heroes/DoroDoduzuJouster.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "objects/FloorMirrorReflection.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "math/tbShape.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kJousterDepth = 0.7f;
constexpr uint32 kJousterMask = 33479u;
constexpr uint32 kJousterSpawnMask = 33445u;
constexpr uint32 kJousterAttackMask = 6u;
constexpr uint32 kLancePriority = 5;
const tbVector3 kJousterFallbackHalf(1.6f, 0.4f, 1.0f);
constexpr f32 kJousterSpawnMarginX = 0.65f, kJousterSpawnHalfY = 0.6f;
constexpr f32 kJousterShakeMagnitude = 20.0f, kJousterShakeScale = 0.1f;
constexpr f32 kJousterBackSpeed = -3.0f, kJousterDrawSpeed = -1.0f;
constexpr f32 kJousterAnimScale = 1.6f, kJousterAnimMin = 0.4f;
constexpr int32 kJousterSound_Charge = 241, kJousterSound_Break = 452;
constexpr int32 kJousterPoof = 0;
constexpr int32 kJousterMirrorPalette = 683;
constexpr uint32 kJousterHit_Solid = 2u;

AttackDef MakeJousterAttack() {
    AttackDef a;
    a.m_damage = 1.0f;
    a.m_force = 70.0f;
    a.m_knockbackDir = tbVector3(0.25f, 0.75f, 0.0f);
    a.m_subKind = 0;
    a.m_type = 2;
    a.m_invulnerableTime = 0.0f;
    a.m_damageTimeout = 2.0f / 3.0f;
    a.m_flags = 2u;
    return a;
}

}  // namespace

const AttackDef DoroDoduzuJouster::kJousterAttack = MakeJousterAttack();

DoroDoduzuJouster::DoroDoduzuJouster(tbEnv* env, const tbVector3& spawn, const tbVector3& thrower, f32 facing,
                                     int32 playerIndex)
    : tbActor(env, nullptr), m_state(this), m_combat(this), m_lightning(this) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    // A lance whose nose would start inside a wall between the king and his hand starts at him.
    tbVector3 start = spawn;
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        const tbVector3 middle = (spawn + thrower) * 0.5f;
        const tbShape box(middle, std::fabs(spawn.x - thrower.x) * 0.5f + kJousterSpawnMarginX, kJousterSpawnHalfY,
                          0.5f);
        if (world->QueryShape(box, kJousterSpawnMask, 0, false, 0)) start = thrower;
    }
    SetPosition(start);
    if (facing < 0.0f) FaceDirection(-1.0f);
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    m_anim->SetFollowTarget(&GetTransform(), 5);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kJousterDepth));
    m_anim->PlaySequence("idle", -1, 1.0f, true);
    AddComponent(m_anim, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_body = LevelObjectUtil::AttachCharacterFromAnim(this, m_anim, "world_collision", start, kJousterFallbackHalf,
                                                      kLancePriority);
    if (m_body) {
        m_body->SetCollisionFilter(0, kJousterMask);
        m_body->m_acceleration = tbVector3();
        m_body->SetVelocity(tbVector3());
    }
    m_restOffset = m_anim->GetOffset();
    m_combat.Init(env, m_anim, 0.0f, 0, kJousterAttackMask);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kJousterAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetAttackPlayerIndex(playerIndex);
    AddComponent(&m_combat, false);
    m_lightning.SetTargets(this, m_anim);
    AddComponent(&m_lightning, false);
    FloorMirrorReflection::AddIfMirrored(this, m_anim, kBundle, kJousterMirrorPalette);
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    m_shake.SetDuration(-1.0f);
    m_state.SetState(kState_WindUp);
}

DoroDoduzuJouster::~DoroDoduzuJouster() {
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void DoroDoduzuJouster::Update(float dt) {
    tbActor::Update(dt);
    // Once it has flown well out of the view it is nobody's business any more.
    const tbEnv* env = GetEnv();
    if (env && env->GetGameCamera() && !LevelObjectUtil::IsOnScreen(this, kViewMargin)) SetFlag(kFlag_DestroyPending);
}

void DoroDoduzuJouster::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_WindUp:
            m_drawFrom = GetPosition();
            m_drawTo = m_drawFrom - tbVector3(kDrawBack * Facing(), 0.0f, 0.0f);
            m_drawBack.m_begin = 0.0f;
            m_drawBack.m_change = 1.0f;
            m_drawBack.Start(kTweenCurve_OutQuad, kDrawBackTime);
            m_shake.SetMagnitude(kJousterShakeMagnitude);
            m_anim->SetSpeed(kJousterBackSpeed);
            break;
        case kState_Charge:
            m_anim->SetOffset(m_restOffset);
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->m_acceleration = tbVector3(kChargeAcceleration * Facing(), 0.0f, 0.0f);
            }
            LevelObjectUtil::PlaySound(m_sound, kJousterSound_Charge);
            break;
        case kState_Break:
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->m_acceleration = tbVector3();
            }
            LevelObjectUtil::PlaySound(m_sound, kJousterSound_Break);
            if (tbEnv* env = GetEnv()) {
                if (auto* poof = new (std::nothrow) AnimEffect(env, GetPosition(), kJousterPoof, false)) {
                    poof->AddLightningFlash();
                    env->AddActor(poof);
                }
            }
            SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

void DoroDoduzuJouster::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_WindUp:
            if (t < kShakeTime) {
                m_shake.Update(dt);
                m_anim->SetOffset(m_restOffset + m_shake.GetOffset() * kJousterShakeScale);
                break;
            }
            m_anim->SetOffset(m_restOffset);
            m_anim->SetSpeed(kJousterDrawSpeed);
            SetPosition(m_drawFrom + (m_drawTo - m_drawFrom) * m_drawBack.m_value);
            m_drawBack.Update(dt);
            if (m_drawBack.IsDone()) {
                SetPosition(m_drawTo);
                m_state.SetState(kState_Charge);
            }
            break;
        case kState_Charge: {
            if (!m_body) {
                m_state.SetState(kState_Break);
                break;
            }
            tbVector3 v = m_body->GetVelocity();
            v.x = std::max(-kTopSpeed, std::min(kTopSpeed, v.x));
            m_body->SetVelocity(v);
            const f32 pace = std::max(kJousterAnimMin, std::min(1.0f, std::fabs(v.x) / kTopSpeed));
            m_anim->SetSpeed(kJousterAnimScale * pace);
            if (m_body->IsTouchingAnyWall() || (m_chargeLimit > 0.0f && t > m_chargeLimit))
                m_state.SetState(kState_Break);
            break;
        }
        default: break;
    }
}

void DoroDoduzuJouster::OnAttackLanded(CombatCore* target, uint32 flags) {
    if ((flags & kJousterHit_Solid) && target && (target->GetDefenseMask() & kJousterHit_Solid) &&
        m_state.GetState() != kState_Break)
        m_state.SetState(kState_Break);
}
