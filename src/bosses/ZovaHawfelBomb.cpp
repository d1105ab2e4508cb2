#include "bosses/ZovaHawfelBomb.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/ZovaHawfelFirePillar.h"
#include "bosses/ZovaHawfelPalette.h"
#include "combat/AttackData.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr uint32 kZovaBombMask = 0x82C7;
constexpr uint32 kZovaBombPriority = 5;
constexpr uint64 kZovaBombPopFlag = 0x100000;
constexpr int32 kZovaBombSound_Land = 129, kZovaBombSound_Burst = 720;
constexpr f32 kZovaBombHopStep = 8.0f, kZovaBombHopBase = 6.0f;
constexpr f32 kZovaBombSlam = 18.0f;
constexpr f32 kZovaBombReflect = 25.0f;
constexpr f32 kZovaBombPopX = 6.0f, kZovaBombPopY = 32.0f;
constexpr f32 kZovaBombCeilingFall = -4.0f;
constexpr f32 kZovaBombCycleSpan = 4.0f, kZovaBombCycleRate = 0.4f, kZovaBombBlinkCycleRate = 0.8f;

}  // namespace

ZovaHawfelBomb::ZovaHawfelBomb(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_combat(this), m_state(this) {
    AddComponent(&m_state, false);
    SetCullMode(kCull_OnAreaChange);
    m_state.SetState(kState_Fuse);
    SetPosition(position);
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, -kHalfSize, 0.75f));
    if (m_anim) m_anim->PlaySequence("bomb", -1, 1.0f, false);
    const tbVector3 half(kHalfSize, kHalfSize, 1.0f);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_physics = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(position, half).Gravity(1.0f).Priority(kZovaBombPriority));
    }
    if (m_physics) {
        m_physics->SetUnitMass();
        m_physics->SetCollisionFilter(0, kZovaBombMask);
        m_physics->m_acceleration.y = kGravity;
        m_physics->SetContactListener(this);
        AttachPhysicsComponent(m_physics, true);
        m_wind.SetTarget(m_physics, half.x, half.y, half.z);
    } else {
        m_wind.SetTargetActor(this, half.x, half.y, half.z);
    }
    m_wind.SetActive(true);
    AddComponent(&m_wind, false);
    m_combat.Init(env, m_anim, 1.0f, 4, 0);
    m_combat.SetOwnerEntity(this);
    m_combat.GetAttackData().SetAttacker(this);
    AddComponent(&m_combat, false);
    AddComponent(&m_sound, false);
    SetTypeKey(kTypeKey);
}

ZovaHawfelBomb::~ZovaHawfelBomb() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_wind);
    RemoveComponent(&m_state);
}

void ZovaHawfelBomb::SetVelocity(tbVector3 v) {
    if (m_physics) m_physics->SetVelocity(v);
}

tbVector3 ZovaHawfelBomb::GetVelocity() const { return m_physics ? m_physics->GetVelocity() : tbVector3(); }

uint32 ZovaHawfelBomb::HitFlagsForType(int32 type) {
    switch (type) {
        case 5:
        case 26:
        case 34:
        case 35: return 0x121;
        case 27: return 0x40121;
        case 4:
        case 40: return 0x41;
        case 7:
        case 19:
        case 20: return 1;
        default: return 0;
    }
}

uint32 ZovaHawfelBomb::GetHitFlags(const AttackData& attack) {
    if (attack.GetType() == 1 && (attack.GetFlags() & kZovaBombPopFlag) != 0) return 1;
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    const bool blinking =
        state == kState_Blink || (m_state.IsStatePending() && m_state.GetPendingState() == kState_Blink);
    if (blinking && m_state.GetPreviousState() < 0 && t < kBlinkGuard) return 0;
    if (state == kState_Burst) return 0;
    if (state == kState_Fuse && t < (m_armed ? kArmedGuard : kUnarmedGuard)) return 0;
    return HitFlagsForType(attack.GetType());
}

void ZovaHawfelBomb::Blink() {
    if (m_state.GetState() == kState_Fuse) m_state.SetState(kState_Blink);
}

void ZovaHawfelBomb::OnDamaged(const AttackData& attack) {
    const tbVector3 k = attack.GetKnockbackDir();
    const bool ground = m_physics && m_physics->IsOnGround();
    switch (attack.GetType()) {
        case 4:
        case 40:
            if (ground) {
                SetVelocity(tbVector3(0.0f, kZovaBombSlam, 0.0f));
            } else if (GetVelocity().y > -kZovaBombSlam) {
                SetVelocity(tbVector3(0.0f, -kZovaBombSlam, 0.0f));
            }
            Blink();
            return;
        case 34:
        case 35:
            m_reflected = true;
            SetVelocity(tbVector3(k.x * kZovaBombReflect, kZovaBombReflect, 0.0f));
            Blink();
            return;
        case 27:
            // A strike from below only pops a bomb that lies on the ground.
            if (!ground) return;
            SetVelocity(tbVector3(k.x * kZovaBombPopX, kZovaBombPopY, 0.0f));
            Blink();
            return;
        case 5:
        case 26:
            SetVelocity(tbVector3(k.x * kZovaBombPopX, kZovaBombPopY, 0.0f));
            Blink();
            return;
        case 7: Blink(); return;
        case 20: m_state.SetState(kState_Burst); return;
        default: SetVelocity(k * attack.GetForce()); return;
    }
}

void ZovaHawfelBomb::OnKilled(const AttackData& attack) {
    m_combat.SetHealth(1.0f);
    OnDamaged(attack);
}

void ZovaHawfelBomb::OnAttackLanded(CombatCore*, uint32) {
    if (m_state.GetState() != kState_Burst) m_state.SetState(kState_Burst);
}

void ZovaHawfelBomb::OnCollision(const tbCollisionContact& contact) {
    if (!m_physics) return;
    tbVector3 v = m_physics->GetVelocity();
    if ((contact.normal.x < -0.1f && v.x > 0.0f) || (contact.normal.x > 0.1f && v.x < 0.0f)) {
        v.x = -v.x;
        m_physics->SetVelocity(v);
    }
}

void ZovaHawfelBomb::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Fuse:
            if (m_anim) m_anim->PlaySequence("bomb", -1, 1.0f, false);
            return;
        case kState_Blink:
            if (m_anim) m_anim->PlaySequence("bomb", 2, 1.0f, true);
            if (tbSpawnPoint* point = GetSpawnPoint()) {
                point->MarkRemoved();
                ClearSpawnPoint();
            }
            return;
        case kState_Burst: {
            m_wind.SetActive(false);
            if (m_anim) m_anim->PlaySequence("bombBurst", 1, 1.0f, false);
            tbEnv* env = GetEnv();
            LevelObjectUtil::ShakeCamera(env, 7.0f, 0.15f);
            if (m_physics) {
                m_physics->SetVelocity(tbVector3());
                m_physics->m_acceleration = tbVector3();
            }
            if (env) {
                auto* pillar = new (std::nothrow) ZovaHawfelFirePillar(env, GetPosition(), m_armed);
                if (pillar) {
                    if (m_pillarTime > 0.0f) pillar->m_timeLeft = m_pillarTime;
                    env->AddActor(pillar);
                }
            }
            PickupUtil::PlaySound(&m_sound, kZovaBombSound_Burst);
            return;
        }
        default: return;
    }
}

void ZovaHawfelBomb::UpdateContacts() {
    if (!m_physics) return;
    if (m_reflected) {
        const bool newWall = (m_physics->IsTouchingWallLeft() && !m_physics->WasTouchingWallLeft()) ||
                             (m_physics->IsTouchingWallRight() && !m_physics->WasTouchingWallRight()) ||
                             (m_physics->IsTouchingCeiling() && !m_physics->WasTouchingCeiling());
        if (newWall) m_state.SetState(kState_Burst);
    }
    tbVector3 v = m_physics->GetVelocity();
    if (m_physics->IsOnGround()) {
        const int32 most = m_armed ? kArmedBounces : kUnarmedBounces;
        if (!m_physics->WasOnGround()) {
            PickupUtil::PlaySound(&m_sound, kZovaBombSound_Land);
            ++m_bounces;
            if (m_reflected) m_state.SetState(kState_Burst);
            if (!m_stopped) {
                v.y = f32(most - m_bounces) * kZovaBombHopStep + kZovaBombHopBase;
            } else {
                v.x = 0.0f;
            }
        }
        if (m_bounces == most) {
            m_stopped = true;
            v.x = 0.0f;
        }
    } else if (v.y >= 0.0f ? m_physics->IsTouchingCeiling() : false) {
        if (v.y >= kZovaBombCeilingFall) v.y = kZovaBombCeilingFall;
    }
    m_physics->SetVelocity(v);
}

void ZovaHawfelBomb::UpdateState() {
    UpdateContacts();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Fuse:
            if (t > (m_armed ? kArmedFuse : kUnarmedFuse)) m_state.SetState(kState_Blink);
            break;
        case kState_Blink:
            if (!m_anim || m_anim->HasFinished("bomb")) m_state.SetState(kState_Burst);
            break;
        case kState_Burst:
            if (LevelObjectUtil::IsSequenceDone(m_anim, "bombBurst")) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
    UpdatePaletteCycle();
}

void ZovaHawfelBomb::UpdatePaletteCycle() {
    const f32 rate = m_state.GetState() == kState_Blink ? kZovaBombBlinkCycleRate : kZovaBombCycleRate;
    ZovaHawfelPalette::Cycle(m_anim, kPalette, true, kZovaBombCycleSpan, rate, GetDeltaTime());
}
