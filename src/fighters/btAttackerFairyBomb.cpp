#include "fighters/btAttackerFairyBomb.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "effects/Explosion.h"
#include "framework/ObjectUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef btAttackerFairyBomb::kAttack = {1.0f, 8.0f, {1.0f, 2.75f, 0.0f}, 0, 2, 0.0f, 1.0f, 0};

namespace {

const tbVector3 kFairyBombHalf(0.5f, 0.4f, 1.0f);
constexpr uint32 kFairyBombMask = 0x82C7u, kFairyBombQueryFlags = 0x42u, kFairyBombAttackMask = 2u;
constexpr uint32 kFairyBombHighFlag = 0x10u;
constexpr uint32 kFairyBombPriority = 5;
constexpr f32 kFairyBombDepth = -0.76f, kFairyBombLateDepth = 0.75f, kFairyBombDepthTime = 0.1f;
constexpr f32 kFairyBombRises[3] = {28.0f, 22.0f, 19.0f};
constexpr f32 kFairyBombSkid = 0.9f;
constexpr int32 kFairyBombSoundBurst = 128, kFairyBombSoundLand = 129;
constexpr f32 kFairyBombShake = 3.0f, kFairyBombShakeTime = 0.15f;

}  // namespace

btAttackerFairyBomb::btAttackerFairyBomb(tbEnv* env, const tbVector3& position, int32 playerIndex)
    : tbActor(env, nullptr), m_core(this), m_state(this) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OutsideView);
    AddComponent(&m_state, false);
    SetPosition(position);
    m_anim = new tbAnimComponent(&passWorld);
    AnimEffect::LoadBundle(m_anim, kBundle);
    m_anim->SetFollowTarget(&GetTransform(), 5);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kFairyBombDepth));
    AddComponent(m_anim, true);
    m_body = LevelObjectUtil::AttachCharacter(this, position, kFairyBombHalf, kFairyBombPriority);
    if (m_body) {
        m_body->SetCollisionFilter(0, kFairyBombMask);
        m_body->m_acceleration.y = kGravity;
        m_body->SetContactListener(this);
    }
    m_wind.SetTarget(m_body, 0.5f, 0.4f, 1.0f);
    m_wind.SetActive(true);
    AddComponent(&m_wind, false);
    m_core.Init(env, m_anim, 1.0f, 0, 0);
    m_core.SetOwnerEntity(this);
    m_core.SetAttackPlayerIndex(playerIndex);
    m_core.SetAttack(kAttack);
    m_core.GetAttackData().SetAttacker(this);
    m_core.GetAttackData().SetPlayerIndex(playerIndex);
    m_core.GetAttackData().AddFlags(0, kFairyBombHighFlag);
    m_core.SetAttackMask(kFairyBombAttackMask);
    AddComponent(&m_core, false);
    AddComponent(&m_sound, false);
    SetActorScreenWrapRecursive(this, false);
    m_spawnedInside = Overlaps();
    m_state.SetState(kState_Alive, true);
}

btAttackerFairyBomb::~btAttackerFairyBomb() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_core);
    RemoveComponent(&m_wind);
    RemoveComponent(&m_state);
}

bool btAttackerFairyBomb::Overlaps() const {
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    return world && world->QueryShape(tbShape(GetPosition(), kFairyBombHalf.x, kFairyBombHalf.y, kFairyBombHalf.z),
                                      kFairyBombMask, 0, false, kFairyBombQueryFlags);
}

void btAttackerFairyBomb::Launch(const tbVector3& velocity) {
    if (m_body) m_body->SetVelocity(velocity);
    m_launched = true;
}

tbVector3 btAttackerFairyBomb::GetVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

tbVector3 btAttackerFairyBomb::GetAcceleration() const { return m_body ? m_body->m_acceleration : tbVector3(); }

f32 btAttackerFairyBomb::BounceRise(int32 contacts) {
    return kFairyBombRises[contacts < 2 ? (contacts < 0 ? 0 : contacts) : 2];
}

tbVector3 btAttackerFairyBomb::PredictBounce(const tbVector3& velocity, const tbVector3& normal, int32 contacts) {
    tbVector3 v = velocity;
    if (normal.y < -0.3f) {
        if (v.y > 0.0f) v.y = 0.0f;
        return v;
    }
    if (normal.y > 0.3f) return tbVector3(v.x * kFairyBombSkid, BounceRise(contacts), v.z);
    if (normal.x > 0.3f || normal.x < -0.3f) return tbVector3(-v.x, v.y, v.z);
    return tbVector3();
}

uint32 btAttackerFairyBomb::HitFlagsFor(int32 type, uint64 flags, bool shy) {
    if (type == 1 && (flags & kStruckFlag)) return 1;
    if (shy) return 0;
    switch (type) {
        case 5:
        case 26:
        case 34:
        case 35: return 0x121;
        case 27: return 0x40121;
        case 4: return 0x41;
        case 7:
        case 20:
        case 55: return 1;
        default: return 0;
    }
}

tbVector3 btAttackerFairyBomb::KnockVelocity(int32 type, const tbVector3& knockback, f32 force, bool onGround,
                                             const tbVector3& velocity, bool* batted) {
    *batted = false;
    switch (type) {
        case 4:
            if (onGround) return tbVector3(0.0f, 18.0f, 0.0f);
            return velocity.y > -18.0f ? tbVector3(0.0f, -18.0f, 0.0f) : velocity;
        case 34:
        case 35: *batted = true; return tbVector3(knockback.x * 12.0f, 25.0f, 0.0f);
        case 27: *batted = true; return onGround ? tbVector3(knockback.x * 6.0f, 32.0f, 0.0f) : velocity;
        case 5:
        case 26: *batted = true; return tbVector3(knockback.x * 6.0f, 32.0f, 0.0f);
        case 7: return velocity;
        default: return knockback * force;
    }
}

uint32 btAttackerFairyBomb::GetHitFlags(const AttackData& attack) {
    const bool young = m_state.GetState() == kState_Alive && m_state.GetTimeInState() < kShyTime;
    return HitFlagsFor(attack.GetType(), attack.GetFlags(), young || m_state.GetState() == kState_Exploding);
}

void btAttackerFairyBomb::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void btAttackerFairyBomb::OnDamaged(const AttackData& attack) {
    if (!m_body) return;
    bool batted = false;
    m_body->SetVelocity(KnockVelocity(attack.GetType(), attack.GetKnockbackDir(), attack.GetForce(),
                                      m_body->IsOnGround(), m_body->GetVelocity(), &batted));
    // Batted back, it now plays for the striker.
    if (batted && attack.IsFromPlayer()) {
        m_core.SetAttackPlayerIndex(attack.GetPlayerIndex());
        m_core.GetAttackData().SetPlayerIndex(attack.GetPlayerIndex());
    }
}

void btAttackerFairyBomb::LightFuse() {
    if (m_fuse > 0.0f) return;
    m_fuse = kFuse;
    if (m_anim->HasSequence("ballFlash") && !m_anim->IsPlaying("ballFlash")) m_anim->PlaySequence("ballFlash", -1);
}

void btAttackerFairyBomb::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target, (void)flags;
    LightFuse();
}

void btAttackerFairyBomb::OnCollision(const tbCollisionContact& contact) {
    if (!m_body) return;
    tbVector3 v = m_body->GetVelocity();
    if ((contact.normal.x < -0.1f && v.x > 0.0f) || (contact.normal.x > 0.1f && v.x < 0.0f)) v.x = -v.x;
    m_body->SetVelocity(v);
}

void btAttackerFairyBomb::OnEnterState() {
    if (m_state.GetState() == kState_Alive) {
        if (m_anim->HasSequence("ballIntro")) {
            m_anim->PlaySequence("ballIntro", 1, 1.0f, true);
        } else {
            m_anim->SetLoopCount(0);
        }
        m_fuse = 0.0f;
        return;
    }
    // The state component enters its starting state too: only the explosion blows up.
    if (m_state.GetState() != kState_Exploding) return;
    m_wind.SetActive(false);
    Explosion::PlayEvent(m_sound, kFairyBombSoundBurst);
    ExplosionPatternDef burst(GetEnv(), GetPosition(), 0);
    burst.playerIndex = m_core.GetAttackPlayerIndex();
    burst.weak = true;
    burst.isThreat = true;
    Explosion::SpawnStaggered(burst);
    m_anim->SetVisible(false);
    LevelObjectUtil::ShakeCamera(GetEnv(), kFairyBombShake, kFairyBombShakeTime);
    SetFlag(kFlag_DestroyPending);
}

void btAttackerFairyBomb::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    m_age += dt;
    const int32 player = m_core.GetAttackPlayerIndex();
    gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv());
    if (player >= 0) {
        const auto* owner = screen ? dynamic_cast<const Player*>(screen->GetPlayer(player)) : nullptr;
        if (owner && owner->HasActorFlag1()) {
            SetFlag(kFlag_UnscaledTime);
        } else {
            ClearFlag(kFlag_UnscaledTime);
        }
    }
    const bool ground = m_body && m_body->IsOnGround();
    if (ground && !m_wasOnGround) {
        if (!m_landingMuted) Explosion::PlayEvent(m_sound, kFairyBombSoundLand);
        if (m_muteAfterLanding) m_landingMuted = true;
    }
    m_wasOnGround = ground;
    const gkEnvBattle* battle = screen ? screen->GetBattleManager() : nullptr;
    if (battle && battle->IsSlotInactive(-1)) {
        if (screen) screen->AddActor(new (std::nothrow) AnimEffect(screen, GetPosition(), 0, false));
        m_anim->SetVisible(false);
        SetFlag(kFlag_DestroyPending);
        return;
    }
    if (m_state.GetState() != kState_Alive) return;
    if (m_anim->GetLoopsRemaining() == 0 && m_anim->HasSequence("ballIdle") && !m_anim->IsPlaying("ballIdle"))
        m_anim->PlaySequence("ballIdle", -1);
    if (m_spawnedInside && (!Overlaps() || ground)) m_spawnedInside = false;
    if (m_state.GetTimeInState() > kFairyBombDepthTime && !m_spawnedInside) {
        tbVector3 offset = m_anim->GetOffset();
        offset.z = kFairyBombLateDepth;
        m_anim->SetOffset(offset);
    }
    if (m_body) {
        tbVector3 v = m_body->GetVelocity();
        if (v.y > 0.0f && m_body->IsTouchingCeiling()) v.y = 0.0f;
        if (ground) {
            v.x *= kFairyBombSkid;
            v.y = BounceRise(m_contacts);
            if (m_contacts + 1 >= kContactsToLight) LightFuse();
            ++m_contacts;
        }
        m_body->SetVelocity(v);
    }
    if (m_fuse > 0.0f) {
        m_fuse -= dt;
        if (m_fuse <= 0.0f) m_state.SetState(kState_Exploding, true);
    }
}
