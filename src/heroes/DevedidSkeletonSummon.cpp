#include "heroes/DevedidSkeletonSummon.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "effects/Explosion.h"
#include "enemies/Projectile.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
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

const AttackDef DevedidSkeletonSummon::kAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.2f, 0};

namespace {

using Skel = DevedidSkeletonSummon;

const tbVector3 kSkelHalf(0.48f, 0.48f, 1.0f);
const tbVector3 kSkelSpriteOffset(0.0f, -0.48f, 0.0f);
constexpr uint32 kSkelCategory = kPhysCategory_Enemy;
constexpr uint32 kSkelMask = kPhysMask_Solid | kPhysCategory_Kill;
constexpr uint32 kSkelHazard = kPhysCategory_Kill;
constexpr f32 kSkelGravity = -96.0f;
constexpr f32 kSkelFallCap = 34.0f;
constexpr uint32 kSkelPriority = 3;
constexpr int32 kSkelFollowFlags = 5;
constexpr int32 kSkelPalette = 445, kSkelPalette_Upgraded = 446;
constexpr f32 kSkelHealth = 2.0f, kSkelHealth_Upgraded = 4.0f;
constexpr uint32 kSkelDefence = 5u, kSkelHostileAttack = 1u, kSkelHostileDefence = 2u;
constexpr int32 kSkelSession_Frenzy = 240;
constexpr int32 kSkelFrenzyQuota = 9, kSkelFrenzyQuotaUpgraded = 20;
constexpr f32 kSkelFrenzyAnimSpeed = 2.0f;
constexpr f32 kSkelRiseDepth = 3.0f, kSkelBrokenDepth = -4.5f;
constexpr int32 kSkelSound_Rise = 818, kSkelSound_Break = 128, kSkelSound_Poof = 192, kSkelSound_Fire = 450;
constexpr int32 kSkelSound_SkullHit = 451, kSkelSound_Hurt = 191;
constexpr int32 kSkelCrossType = 15, kSkelCrossArms = 2, kSkelCrossArmsUpgraded = 3, kSkelCrossArmsFrenzy = 8;
constexpr f32 kSkelBreakShake = 2.0f, kSkelBreakShakeTime = 0.1f;
const tbVector3 kSkelBreakVelocity(4.0f, 28.0f, 0.0f);
const tbVector3 kSkelBreakNudge(0.4f, 1.6f, 0.0f);
constexpr f32 kSkelPuffLift = 1.6f;
constexpr int32 kSkelPuffType = 0;
const tbVector3 kSkullMuzzle(1.2f, 0.5f, 0.0f);
constexpr f32 kSkullSpeed = 20.0f, kSkullLifetime = 2.0f, kSkullLongLifetime = 2.5f;
const tbVector3 kSkullHalf(0.5f, 0.5f, 0.0f);
constexpr uint32 kSkullFlags = 8u, kSkullFlagsPlain = 9u;
constexpr uint32 kSkullHostileMask = 1u, kSkullMask = 2u;
constexpr int32 kSkelAttack_Ignored[] = {28, 30};
constexpr int32 kSkelAttack_Scythe = 26;
constexpr uint32 kSkelHit_Hostile = 65u, kSkelHit_Bounce = 2u, kSkelHit_Damage = 1u;
constexpr f32 kSkelKnockSpeed = 30.0f, kSkelKnockTime = 0.16666667f, kSkelKnockDecel = 200.0f;
constexpr uint32 kSkelHit_NoKnockA = 0x400000u, kSkelHit_NoKnockB = 0x100000u;
constexpr f32 kSkelOriginSlack = 0.2f;
constexpr int32 kSkelHurtPalette = 9;

bool Frenzy() { return g_sessionManager.IsFlagSet(kSkelSession_Frenzy); }

}  // namespace

DevedidSkeletonSummon::DevedidSkeletonSummon(tbEnv* env, const tbVector3& position, const tbVector3& velocity,
                                             tbActor* owner, bool upgraded)
    : tbActor(env, nullptr), m_upgraded(upgraded), m_state(this), m_combat(this), m_owner(owner) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    m_palette = m_upgraded ? kSkelPalette_Upgraded : kSkelPalette;

    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    m_anim->PlaySequence("head", -1, 1.0f, true);
    m_anim->SetOffset(kSkelSpriteOffset);
    m_anim->SetFollowTarget(&GetTransform(), kSkelFollowFlags);
    if (PaletteManager::Exists())
        m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(m_palette, true));
    AddComponent(m_anim, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(position, kSkelHalf).Gravity(1.0f).Priority(kSkelPriority));
        if (m_body) {
            m_body->SetCollisionFilter(kSkelCategory, kSkelMask);
            m_body->m_acceleration = tbVector3(0.0f, kSkelGravity, 0.0f);
            m_body->SetVelocity(velocity);
            AttachPhysicsComponent(m_body, true);
            m_crush = new CrushDetector(env, m_body);
            AddComponent(m_crush, true);
        }
    }

    m_combat.Init(env, m_anim, m_upgraded ? kSkelHealth_Upgraded : kSkelHealth, kSkelDefence, 0);
    m_combat.SetOwnerEntity(this);
    m_combat.SetAttackEnabled(false);
    AddComponent(&m_combat, false);
    m_lightning.SetTargets(this, m_anim);
    AddComponent(&m_lightning, false);
    m_hurtFlash.Init(m_anim, &m_lightning, m_palette);
    AddComponent(&m_hurtFlash, false);

    SetPosition(position);
    if (velocity.x < 0.0f) FaceLeft();
    m_state.SetState(kState_Skull);
}

DevedidSkeletonSummon::~DevedidSkeletonSummon() {
    RemoveComponent(&m_hurtFlash);
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void DevedidSkeletonSummon::MakeHostile() {
    m_hostile = true;
    m_combat.SetAttackMask(kSkelHostileAttack);
    m_combat.SetDefenseMask(kSkelHostileDefence);
    AttackDef attack = kAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetAttackEnabled(true);
}

void DevedidSkeletonSummon::Dismiss() { m_state.SetState(kState_BreakApart); }

void DevedidSkeletonSummon::FaceTarget() {
    tbVector3 target;
    if (m_hostile) {
        int32 index = -1;
        f32 weight = 0.0f;
        gkEnvPlayer* player = PlayerUtil::ChooseTrackedPlayer(index, weight, GetPosition(), false);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) return;
        target = actor->GetPosition();
    } else {
        tbActor* owner = m_owner.Get();
        if (!owner) return;
        target = owner->GetPosition();
    }
    if (target.x < GetPosition().x) {
        FaceLeft();
    } else if (target.x > GetPosition().x) {
        FaceRight();
    }
}

void DevedidSkeletonSummon::FireSkull() {
    if (!GetEnv()) return;
    PickupUtil::PlaySound(m_sound, kSkelSound_Fire);
    const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
    ProjectileParams params;
    params.anbPath = kBundle;
    params.animName = "skullProjectile";
    params.palette = m_palette;
    params.attackMask = m_hostile ? kSkullHostileMask : kSkullMask;
    params.size = kSkullHalf;
    params.hitSound = kSkelSound_SkullHit;
    params.lifetime = kSkullLifetime;
    params.flags = m_upgraded ? kSkullFlags : kSkullFlagsPlain;
    params.attack = kAttack;
    tbVector3 at = GetPosition() + tbVector3(facing * kSkullMuzzle.x, kSkullMuzzle.y, 0.0f);
    tbVector3 velocity(facing * kSkullSpeed, 0.0f, 0.0f);
    if ((m_mode & 1u) && m_upgraded) {
        params.lifetime = kSkullLongLifetime;
        velocity = tbVector3(facing * 18.0f, 3.0f, 0.0f);
        at.y += 0.4f;
    }
    if (Frenzy()) {
        params.lifetime = kSkullLongLifetime;
        velocity = tbVector3(facing * (18.0f + tbRandom::RangeF(0.0f, 12.0f)), tbRandom::RangeF(-8.0f, 8.0f), 0.0f);
    }
    auto* skull = new Projectile(GetEnv(), at, velocity, params);
    AttackData& attack = skull->GetCombat().GetAttackData();
    if (m_mode) {
        attack.SetId(m_sharedAttackId);
    } else {
        m_sharedAttackId = attack.GetId();
    }
    GetEnv()->AddActor(skull);
    ++m_skullsFired;
}

void DevedidSkeletonSummon::Update(float dt) {
    if (m_knockTime > 0.0f && m_body) {
        m_knockTime -= dt;
        const f32 dir = m_knockSpeed < 0.0f ? -1.0f : 1.0f;
        m_knockSpeed = dir * std::max(0.0f, std::fabs(m_knockSpeed) - kSkelKnockDecel * dt);
        tbVector3 v = m_body->GetVelocity();
        v.x = m_knockTime > 0.0f ? m_knockSpeed : 0.0f;
        m_body->SetVelocity(v);
    }
    tbActor::Update(dt);
}

bool DevedidSkeletonSummon::TouchesHazard() const { return m_body && (m_body->GetContactFlags() & kSkelHazard) != 0; }

void DevedidSkeletonSummon::OnEnterState() {
    const int32 state = m_state.GetState();
    const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
    switch (state) {
        case kState_Skull:
            m_anim->PlaySequence("head", -1, 1.0f, true);
            if (IsFacingLeft()) {
                FaceRight();
            } else {
                FaceLeft();
            }
            break;
        case kState_Rise:
            PickupUtil::PlaySound(m_sound, kSkelSound_Rise);
            m_anim->SetOffset(tbVector3(kSkelSpriteOffset.x, kSkelSpriteOffset.y, kSkelRiseDepth));
            m_anim->PlaySequence("riseFromGround", 1, 1.0f, true);
            if (m_body) m_body->SetVelocity(tbVector3());
            m_fireTimer = kFirstShotDelay;
            FaceTarget();
            break;
        case kState_Stand: m_anim->PlaySequence("idle", -1, Frenzy() ? kSkelFrenzyAnimSpeed : 1.0f, true); break;
        case kState_Fall: m_anim->PlaySequence("jumpFall", -1, 1.0f, true); break;
        case kState_Sink:
            m_anim->PlaySequence("sinkToGround", 1, 1.0f, true);
            if (m_body) m_body->SetVelocity(tbVector3());
            break;
        case kState_BreakApart: {
            if (GetEnv()) {
                if (GetEnv()->GetGameCamera())
                    GetEnv()->GetGameCamera()->AddShake(kSkelBreakShake, kSkelBreakShakeTime);
                const int32 arms =
                    Frenzy() ? kSkelCrossArmsFrenzy : (m_upgraded ? kSkelCrossArmsUpgraded : kSkelCrossArms);
                ExplosionPatternDef cross(GetEnv(), GetPosition(), kSkelCrossType);
                cross.hitsEnemies = !m_hostile;
                cross.armLength = arms;
                cross.maskOverride = 0;
                Explosion::SpawnCross(cross);
            }
            PickupUtil::PlaySound(m_sound, kSkelSound_Break);
            m_anim->PlaySequence("head", -1, 1.0f, true);
            if (m_body) {
                m_body->SetCollisionFilter(0, 0);
                m_body->SetVelocity(tbVector3(facing * kSkelBreakVelocity.x, kSkelBreakVelocity.y, 0.0f));
                m_body->m_acceleration = tbVector3(0.0f, kSkelGravity, 0.0f);
            }
            SetPosition(GetPosition() + tbVector3(facing * kSkelBreakNudge.x, kSkelBreakNudge.y, 0.0f));
            m_combat.SetAttackEnabled(false);
            m_combat.SetDefenseMask(0);
            m_anim->SetOffset(tbVector3(kSkelSpriteOffset.x, kSkelSpriteOffset.y, kSkelBrokenDepth));
            break;
        }
        case kState_Poof:
            PickupUtil::PlaySound(m_sound, kSkelSound_Poof);
            if (GetEnv()) {
                GetEnv()->AddActor(new AnimEffect(GetEnv(), GetPosition(), kSkelPuffType, false));
                if (m_previousState != kState_Skull) {
                    GetEnv()->AddActor(new AnimEffect(GetEnv(), GetPosition() + tbVector3(0.0f, kSkelPuffLift, 0.0f),
                                                      kSkelPuffType, false));
                }
            }
            SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

void DevedidSkeletonSummon::UpdateStand(f32 dt) {
    if (!m_knocked) FaceTarget();
    m_fireTimer -= dt;
    if (TouchesHazard()) {
        m_state.SetState(kState_Poof);
        return;
    }
    if (!m_anim->IsPlaying("idle") && !m_anim->IsPlaying("skullShot")) {
        m_anim->PlaySequence("idle", -1, Frenzy() ? kSkelFrenzyAnimSpeed : 1.0f, true);
    }
    if (m_anim->HasFrameChanged() && m_anim->GetBoolNode("fire", false)) {
        FireSkull();
        ++m_shots;
    }
    if (m_fireTimer > 0.0f) return;
    const int32 quota = Frenzy() ? (m_upgraded ? kSkelFrenzyQuotaUpgraded : kSkelFrenzyQuota)
                                 : (m_upgraded ? kShotQuotaUpgraded : kShotQuota);
    if (m_shots < quota) {
        if (!m_anim->IsPlaying("skullShot") || m_anim->HasFinished("skullShot")) {
            m_anim->PlaySequence("skullShot", 1, Frenzy() ? kSkelFrenzyAnimSpeed : 1.0f, true);
            f32 gap = m_upgraded ? kShotGapUpgraded : kShotGap;
            if (Frenzy()) gap *= 0.5f;
            m_fireTimer = gap;
        }
        return;
    }
    if (m_anim->IsPlaying("skullShot") && m_anim->HasFinished("skullShot")) {
        m_anim->PlaySequence("idle", -1, Frenzy() ? kSkelFrenzyAnimSpeed : 1.0f, true);
    }
    m_idleTime = m_anim->IsPlaying("idle") ? m_idleTime + dt : 0.0f;
    if (m_idleTime >= kVolleyRest) {
        m_idleTime = 0.0f;
        if (m_secondVolley) {
            m_state.SetState(kState_BreakApart);
        } else {
            m_shots = 0;
            m_fireTimer = 0.0f;
            m_secondVolley = true;
        }
    }
}

void DevedidSkeletonSummon::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const int32 state = m_state.GetState();
    if (m_crush && m_crush->IsCrushed() && state != kState_BreakApart && state != kState_Poof) {
        m_state.SetState(kState_BreakApart);
        return;
    }
    switch (state) {
        case kState_Skull:
            if (m_body) {
                tbVector3 v = m_body->GetVelocity();
                if (v.x != 0.0f && m_body->IsBlockedHorizontally(v.x)) v.x = 0.0f;
                v.y = std::max(v.y, -kSkelFallCap);
                m_body->SetVelocity(v);
            }
            if (TouchesHazard()) {
                m_state.SetState(kState_Poof);
            } else if (m_body && m_body->IsOnGround()) {
                m_state.SetState(kState_Rise);
            }
            break;
        case kState_Rise:
            if (TouchesHazard()) {
                m_state.SetState(kState_Poof);
            } else if (m_anim->HasFinished("riseFromGround")) {
                m_state.SetState(kState_Stand);
            }
            break;
        case kState_Stand: UpdateStand(dt); break;
        case kState_Fall:
            if (TouchesHazard()) {
                m_state.SetState(kState_Poof);
            } else if (m_body && m_body->IsOnGround()) {
                m_state.SetState(kState_Stand);
            }
            break;
        case kState_Sink:
            if (m_anim->HasFinished("sinkToGround")) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
    m_previousState = state;
}

uint32 DevedidSkeletonSummon::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (std::find(std::begin(kSkelAttack_Ignored), std::end(kSkelAttack_Ignored), type) !=
        std::end(kSkelAttack_Ignored)) {
        return 0u;
    }
    if (m_state.GetState() == kState_Skull) return 0u;
    if (m_hostile) return kSkelHit_Hostile;
    if (attack.IsFromPlayer()) return type == kSkelAttack_Scythe ? kSkelHit_Bounce : 0u;
    return m_hurtFlash.GetTimeLeft() > 0.0f ? 0u : kSkelHit_Damage;
}

void DevedidSkeletonSummon::PrepareHit(AttackData& attack) {
    if (attack.GetDamage() > 1.0f) attack.SetDamage(1.0f);
}

void DevedidSkeletonSummon::Knock(const AttackData& attack) {
    if (attack.HasFlags(kSkelHit_NoKnockA) || attack.HasFlags(kSkelHit_NoKnockB)) return;
    const tbActor* attacker = attack.GetAttacker();
    const bool fromRight = attacker && attacker->GetPosition().x > GetPosition().x;
    const bool left = (attack.HasFlags(kSkelHit_Bounce) && fromRight) || attack.GetKnockbackDir().x < 0.0f;
    m_knockSpeed = left ? -kSkelKnockSpeed : kSkelKnockSpeed;
    m_knockTime = kSkelKnockTime;
}

void DevedidSkeletonSummon::OnDamaged(const AttackData& attack) {
    m_hurtFlash.Start();
    PickupUtil::PlaySound(m_sound, kSkelSound_Hurt);
    const tbVector3& origin = attack.GetOrigin();
    if (std::fabs(origin.x - GetPosition().x) > kSkelOriginSlack && (origin.x != 0.0f || origin.y != 0.0f)) {
        if (origin.x < GetPosition().x) {
            FaceLeft();
        } else {
            FaceRight();
        }
    }
    Knock(attack);
}

void DevedidSkeletonSummon::OnInvulnerabilityHit(const AttackData& attack) {
    m_knocked = true;
    if (IsFacingLeft()) {
        FaceRight();
    } else {
        FaceLeft();
    }
    Knock(attack);
}
