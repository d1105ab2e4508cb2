#include "objects/SkillClawProjectile.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kHarpoonPi = 3.14159265f;
const tbVector3 kHarpoonArtOffset(0.0f, 0.0f, 3.2f);
const tbVector3 kHarpoonFallbackHalf(0.8f, 0.2f, 1.0f);
constexpr uint32 kHarpoonMask = 0x82C5;
constexpr uint32 kHarpoonStuckCategory = 2;
constexpr uint32 kHarpoonDefenseMask = 2;
constexpr uint32 kHarpoonAttackMask = 1;
constexpr f32 kHarpoonShakeMagnitude = 20.0f;
constexpr f32 kHarpoonShakeTime = 0.25f;
constexpr f32 kHarpoonShakeScale = 0.04f;
constexpr f32 kHarpoonFallGravity = -40.0f;
constexpr f32 kHarpoonTumbleX = 5.0f;
constexpr f32 kHarpoonTumbleUp = 10.0f;
constexpr f32 kHarpoonFallDepth = -0.75f;
constexpr AttackDef kHarpoonAttack = {1.0f, 20.0f, {0.5f, 0.5f, 0.0f}, 0, 1, 1.0f, 0.4f, 0, nullptr, 0.0f};

}  // namespace

f32 SkillClawProjectile::HeadingOf(int32 direction) {
    switch (direction) {
        case 0: return -kHarpoonPi * 0.5f;
        case 1: return 0.0f;
        case 2: return kHarpoonPi;
        default: return kHarpoonPi * 0.5f;
    }
}

SkillClawProjectile::SkillClawProjectile(tbEnv* env, const tbVector3& position, int32 direction)
    : tbActor(env, nullptr), m_state(this), m_direction(direction) {
    AddComponent(&m_state, false);
    const f32 heading = HeadingOf(direction);
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, kHarpoonArtOffset);
    m_anim->PlaySequence("idle", -1, 1.0f, false);
    m_anim->SetAngle(heading);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(world, this,
                                                              tbAnimShapeBodyDef(position, m_anim, "world_collision"));
        if (m_body) AttachPhysicsComponent(m_body, true);
    }
    if (!m_body) m_body = LevelObjectUtil::AttachCharacter(this, position, kHarpoonFallbackHalf, 0);
    if (m_body) {
        m_body->m_acceleration = tbVector3();
        m_body->SetCollisionFilter(0, kHarpoonMask);
    }
    SetPosition(position);
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_anim, 1.0f, kHarpoonDefenseMask, kHarpoonAttackMask);
    m_combat->SetAttack(kHarpoonAttack);
    m_combat->SetAttackMask(kHarpoonAttackMask);
    m_combat->SetOwnerEntity(this);
    m_combat->GetAttackData().SetAttacker(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    SetCullMode(kCull_OnAreaChange);
    m_state.ForceState(kState_Flying);
}

SkillClawProjectile::~SkillClawProjectile() {
    m_shake.GetNode().Unlink();
    RemoveComponent(&m_state);
}

void SkillClawProjectile::OnDamaged(const AttackData& attack) {
    if (attack.GetType() == kKnockType && m_state.GetState() == kState_Flying) m_state.SetState(kState_Falling);
}

void SkillClawProjectile::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Flying: {
            const f32 h = HeadingOf(m_direction);
            if (m_body) m_body->SetVelocity(tbVector3(std::cos(h), std::sin(h), 0.0f) * kSpeed);
            break;
        }
        case kState_Stuck:
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->m_pusher = 1;
                m_body->SetCollisionFilter(kHarpoonStuckCategory, 0);
            }
            m_combat->SetAttackMask(0);
            m_artOffset = m_anim->GetOffset();
            m_shake.SetMagnitude(kHarpoonShakeMagnitude);
            m_shake.SetDuration(kHarpoonShakeTime);
            break;
        case kState_Vanishing: m_blinkTimer = 0.0f; break;
        case kState_Falling:
            if (m_body) {
                m_body->SetCollisionFilter(0, 0);
                m_body->m_acceleration = tbVector3(0.0f, kHarpoonFallGravity, 0.0f);
                m_body->SetVelocity(
                    tbVector3(tbRandom::Range(-kHarpoonTumbleX, kHarpoonTumbleX), kHarpoonTumbleUp, 0.0f));
            }
            {
                const tbVector3 o = m_anim->GetOffset();
                m_anim->SetOffset(tbVector3(o.x, o.y, kHarpoonFallDepth));
            }
            m_combat->SetAttackMask(0);
            break;
        default: break;
    }
}

void SkillClawProjectile::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Flying:
            if (m_body && (m_body->IsOnGround() || m_body->IsTouchingCeiling() || m_body->IsTouchingAnyWall())) {
                // Floors and ceilings throw it off; side walls hold it.
                m_state.SetState((m_direction == 0 || m_direction == 3) ? kState_Falling : kState_Stuck);
            }
            break;
        case kState_Stuck:
            if (m_shake.GetTimeLeft() > 0.0f) {
                m_shake.Update(dt);
                m_anim->SetOffset(m_artOffset + m_shake.GetOffset() * kHarpoonShakeScale);
            } else {
                m_anim->SetOffset(m_artOffset);
            }
            if (t >= kStuckTime) m_state.SetState(kState_Vanishing);
            break;
        case kState_Vanishing:
            m_blinkTimer -= dt;
            if (m_blinkTimer <= 0.0f) {
                m_anim->ToggleVisible();
                m_blinkTimer = kBlinkTime;
            }
            if (t >= kVanishTime) SetFlag(kFlag_DestroyPending);
            break;
        case kState_Falling: {
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            if (camera && camera->IsBelowView(GetPosition().y, 0.0f, 1.0f, false)) SetFlag(kFlag_DestroyPending);
            break;
        }
        default: break;
    }
}
