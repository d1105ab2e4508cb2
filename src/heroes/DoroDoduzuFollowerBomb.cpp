#include "heroes/DoroDoduzuFollowerBomb.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/Explosion.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kFollowerBombHalf(0.5f, 0.4f, 1.0f);
constexpr uint32 kFollowerBombMask = 0x82C7u;
constexpr uint32 kFollowerBombAttackMask = 2u;
constexpr uint32 kFollowerBombPriority = 5;
constexpr f32 kFollowerBombDepth = -0.76f;
constexpr f32 kFollowerBombLateDepth = 0.75f;
constexpr f32 kFollowerBombDepthTime = 0.3f;
constexpr f32 kFollowerBombBounces[3] = {28.0f, 22.0f, 19.0f};
constexpr f32 kFollowerBombSkid = 0.9f;
constexpr f32 kFollowerBombShy = 0.4f;
constexpr int32 kFollowerBombSound_Burst = 128, kFollowerBombSound_Land = 129;
constexpr f32 kFollowerBombShake = 3.0f, kFollowerBombShakeTime = 0.15f;
constexpr uint64 kHit_Struck = 0x100000u;

AttackDef MakeFollowerBombAttack() {
    AttackDef a;
    a.m_damage = 1.0f;
    a.m_force = 0.0f;
    a.m_subKind = 0;
    a.m_type = 2;
    a.m_invulnerableTime = 0.0f;
    a.m_damageTimeout = 1.0f;
    a.m_flags = 0x400u;
    return a;
}

}  // namespace

const AttackDef DoroDoduzuFollowerBomb::kAttack = MakeFollowerBombAttack();

DoroDoduzuFollowerBomb::DoroDoduzuFollowerBomb(tbEnv* env, const tbVector3& position, int32 playerIndex)
    : tbActor(env, nullptr), m_state(this), m_combat(this) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OutsideActive);
    AddComponent(&m_state, false);
    SetPosition(position);
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    m_anim->SetFollowTarget(&GetTransform(), 5);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kFollowerBombDepth));
    AddComponent(m_anim, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_body = LevelObjectUtil::AttachCharacter(this, position, kFollowerBombHalf, kFollowerBombPriority);
    if (m_body) {
        m_body->SetCollisionFilter(0, kFollowerBombMask);
        m_body->m_acceleration.y = kGravity;
        m_body->SetContactListener(this);
    }
    m_wind.SetTarget(m_body, 0.5f, 0.4f, 1.0f);
    m_wind.SetActive(true);
    AddComponent(&m_wind, false);
    m_combat.Init(env, m_anim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetAttackPlayerIndex(playerIndex);
    m_combat.SetAttackMask(kFollowerBombAttackMask);
    AddComponent(&m_combat, false);
    m_state.SetState(kState_Bounce);
}

DoroDoduzuFollowerBomb::~DoroDoduzuFollowerBomb() {
    RemoveComponent(&m_combat);
    RemoveComponent(&m_wind);
    RemoveComponent(&m_state);
}

void DoroDoduzuFollowerBomb::Launch(const tbVector3& velocity) {
    if (m_body) m_body->SetVelocity(velocity);
}

void DoroDoduzuFollowerBomb::LightFuse() {
    if (m_fuse > 0.0f) return;
    m_fuse = kFuse;
    m_anim->PlaySequence("ballFlash", -1, 1.0f, true);
}

void DoroDoduzuFollowerBomb::OnEnterState() {
    if (m_state.GetState() == kState_Bounce) {
        m_anim->PlaySequence("ballIntro", 1, 1.0f, true);
        m_fuse = 0.0f;
        return;
    }
    // The state component enters its starting state too: only the burst blows up.
    if (m_state.GetState() != kState_Burst) return;
    m_wind.SetActive(false);
    LevelObjectUtil::PlaySound(m_sound, kFollowerBombSound_Burst);
    ExplosionPatternDef burst(GetEnv(), GetPosition(), 0);
    burst.playerIndex = m_combat.GetAttackPlayerIndex();
    Explosion::SpawnStaggered(burst);
    m_anim->SetVisible(false);
    LevelObjectUtil::ShakeCamera(GetEnv(), kFollowerBombShake, kFollowerBombShakeTime);
    SetFlag(kFlag_DestroyPending);
}

void DoroDoduzuFollowerBomb::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    m_age += dt;
    if (m_state.GetState() != kState_Bounce) return;
    if (m_anim->HasFinished("ballIntro")) m_anim->PlaySequence("ballIdle", -1, 1.0f, true);
    if (m_state.GetTimeInState() > kFollowerBombDepthTime) {
        tbVector3 offset = m_anim->GetOffset();
        offset.z = kFollowerBombLateDepth;
        m_anim->SetOffset(offset);
    }
    if (m_body) {
        tbVector3 v = m_body->GetVelocity();
        if (v.y > 0.0f && m_body->IsTouchingCeiling()) v.y = 0.0f;
        const bool grounded = m_body->IsOnGround();
        if (grounded) {
            if (!m_wasGrounded) LevelObjectUtil::PlaySound(m_sound, kFollowerBombSound_Land);
            v.x *= kFollowerBombSkid;
            v.y = kFollowerBombBounces[m_bounces < 2 ? m_bounces : 2];
            ++m_bounces;
            if (m_bounces >= kBouncesToLight) LightFuse();
        }
        m_wasGrounded = grounded;
        m_body->SetVelocity(v);
    }
    if (m_fuse > 0.0f) {
        m_fuse -= dt;
        if (m_fuse <= 0.0f) {
            m_fuse = 0.0f;
            m_state.SetState(kState_Burst);
        }
    }
}

void DoroDoduzuFollowerBomb::OnCollision(const tbCollisionContact& contact) {
    if (!m_body) return;
    tbVector3 v = m_body->GetVelocity();
    if (contact.normal.x < -0.1f && v.x > 0.0f) v.x = -v.x;
    if (contact.normal.x > 0.1f && v.x < 0.0f) v.x = -v.x;
    m_body->SetVelocity(v);
}

void DoroDoduzuFollowerBomb::OnAttackLanded(CombatCore* /*target*/, uint32 /*flags*/) { LightFuse(); }

uint32 DoroDoduzuFollowerBomb::HitFlagsFor(int32 type, uint64 flags, f32 age, bool bursting) {
    if (type == 1 && (flags & kHit_Struck)) return 1;
    if (age < kFollowerBombShy || bursting) return 0;
    switch (type) {
        case 5:
        case 26:
        case 34:
        case 35: return 289;
        case 27: return 262433;
        case 4:
        case 40: return 65;
        case 7:
        case 20: return 1;
        default: return 0;
    }
}

uint32 DoroDoduzuFollowerBomb::GetHitFlags(const AttackData& attack) {
    return HitFlagsFor(attack.GetType(), attack.GetFlags(), m_age, m_state.GetState() == kState_Burst);
}

void DoroDoduzuFollowerBomb::OnDamaged(const AttackData& attack) {
    if (!m_body) return;
    const int32 type = attack.GetType();
    const tbVector3 knock = attack.GetKnockbackDir();
    bool batted = true;
    tbVector3 v = m_body->GetVelocity();
    if (type == 4 || type == 40) {
        if (m_body->IsOnGround()) {
            v = tbVector3(0.0f, 18.0f, 0.0f);
        } else if (v.y > -18.0f) {
            v = tbVector3(0.0f, -18.0f, 0.0f);
        }
    } else if (type == 34 || type == 35) {
        v = tbVector3(knock.x * 12.0f, 25.0f, 0.0f);
    } else if ((type == 27 && m_body->IsOnGround()) || type == 5 || type == 26) {
        v = tbVector3(knock.x * 6.0f, 32.0f, 0.0f);
    } else if (type == 7) {
        batted = false;
    } else {
        v = knock * attack.GetForce();
        batted = false;
    }
    m_body->SetVelocity(v);
    if (batted && attack.GetPlayerIndex() >= 0) m_combat.SetAttackPlayerIndex(attack.GetPlayerIndex());
}
