#include "enemies/MagicProjectile.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/AchievementDefines.h"
#include "framework/ObjectUtil.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kMagicProjectileDepth = 0.7f;
constexpr uint32 kMagicProjectilePriority = 4;
constexpr f32 kMagicProjectileChargeMargin = 3.0f, kMagicProjectileFireMargin = 1.0f;
constexpr f32 kMagicProjectileThrownDepthBase = 0.95f;
constexpr int32 kMagicProjectileAttack_Fire = 2, kMagicProjectileAttack_Magic = 6, kMagicProjectileAttack_Thrust = 4,
                kMagicProjectileAttack_KingDown = 40;
constexpr uint32 kMagicProjectileHitFlag_Kill = 0x200;
constexpr int32 kMagicProjectileHeroSubWeaponSlot = 1;
constexpr uint32 kMagicProjectileUnscaledFlag = tbActor::kFlag_UnscaledTime;
constexpr const char* kMagicProjectilePoofBundle = "effects/poofs.anb";

f32 MagicProjectileSign(f32 x) { return x < 0.0f ? -1.0f : 1.0f; }

}  // namespace

MagicProjectile::MagicProjectile(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind)
    : EnemyShot(screen, nullptr), m_state(this), m_kind(kind), m_velocity(velocity), m_start(position) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
}

MagicProjectile::~MagicProjectile() { RemoveComponent(&m_state); }

void MagicProjectile::Launch(const char* bundle, bool characterBody, const tbVector3& halfSize) {
    tbEnv* env = GetEnv();
    m_pAnim = PickupUtil::AddSprite(this, bundle, tbVector3(0.0f, 0.0f, kMagicProjectileDepth));
    m_character = characterBody;
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        if (characterBody) {
            m_pBody = tbPhysicsUtils::CreateCharacterBody(
                world, this,
                tbCharacterBodyDef(GetPosition(), halfSize).Priority(kMagicProjectilePriority).PlaceBody());
        } else {
            m_pBody = tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(GetPosition(), halfSize));
        }
    }
    if (m_pBody) {
        m_pBody->SetCollisionFilter(0, 0);
        m_pBody->SetTargetTransform(&GetTransform());
        AttachPhysicsComponent(m_pBody, true);
    } else {
        tbLog("MagicProjectile: no physics world; the spell cannot fly\n");
    }
    AddSound();
    AddComponent(&m_state, false);
    m_combat.Init(env, m_pAnim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
    if (m_velocity.x < 0.0f) FaceLeft();

    if (m_kind == kKind_Hero || m_kind == kKind_Versus) {
        SetCullMode(kCull_OutsideView);
        if (OverlapsSolid(halfSize)) {
            // Made inside a wall: it never flies, it fizzles where the hand is.
            PlayFireSound();
            m_state.SetState(kState_Ending);
            return;
        }
        m_combat.SetMasks(kStruckByHeroes, kHitsEnemies);
        m_state.SetState(kState_Flying);
    } else if (m_kind == kKind_VersusCharged) {
        m_combat.SetAttackMask(kHitsEnemies);
        m_state.SetState(kState_Charging);
    } else {
        m_state.SetState(kState_Charging);
    }
}

void MagicProjectile::Arm(const AttackDef& attack) {
    m_armed = attack;
    m_armed.m_pAttacker = this;
    m_combat.SetAttack(m_armed);
}

bool MagicProjectile::OverlapsSolid(const tbVector3& halfSize) const {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    return world && world->QueryShape(tbShape(GetPosition(), halfSize.x, halfSize.y, 1.0f), kSolidMask, 0, false, 0);
}

bool MagicProjectile::IsOnScreen(f32 margin) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition();
    return camera && camera->IsPointOnScreen(at.x, at.y, at.z, margin, false);
}

void MagicProjectile::PlayFireSound() {
    PickupUtil::PlaySound(m_sound, g_sessionManager.IsJapanese() ? kSound_Ignite : kSound_Fire);
}

void MagicProjectile::Poof() {
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* poof = new AnimEffect(env, GetPosition(), kMagicProjectilePoofBundle, "omniPoof", 0, false);
    if (HasFlag(kMagicProjectileUnscaledFlag)) poof->SetFlag(kMagicProjectileUnscaledFlag);
    env->AddActor(poof);
}

bool MagicProjectile::InBattle() const { return PickupUtil::IsBattleScreen(GetEnv()); }

void MagicProjectile::Dissipate() {
    if (m_state.GetState() == kState_Charging) m_state.SetState(kState_Ending);
}

void MagicProjectile::Release() {
    const int32 state = m_state.GetState();
    if (state == kState_Charging || state < 0) m_state.SetState(kState_Flying);
}

void MagicProjectile::SetVelocity(const tbVector3& velocity) {
    m_velocity = velocity;
    const f32 length = velocity.Length();
    if (length > 0.0f) m_combat.GetAttackData().SetKnockbackDir(velocity * (1.0f / length));
}

void MagicProjectile::OnHit(const tbVector3& velocity) {
    if (m_pBody) tbPhysicsUtils::SetBodyVelocity(m_pBody, velocity);
    AttackData& attack = m_combat.GetAttackData();
    if (IsVersusKind()) {
        attack.SetKnockbackDir(
            tbVector3(MagicProjectileSign(velocity.x) * m_armed.m_knockbackDir.x, m_armed.m_knockbackDir.y, 0.0f));
        return;
    }
    // A spell standing still keeps the push it had: there is no direction to turn it to.
    const f32 length = velocity.Length();
    if (length > 0.0f) attack.SetKnockbackDir(velocity * (1.0f / length));
}

uint32 MagicProjectile::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == kMagicProjectileAttack_Magic || type == kMagicProjectileAttack_Fire) return 1;
    if (m_state.GetState() != kState_Charging && type != kMagicProjectileAttack_Thrust &&
        type != kMagicProjectileAttack_KingDown) {
        return 1;
    }
    return 0;
}

void MagicProjectile::OnDamaged(const AttackData& attack) { OnKilled(attack); }

void MagicProjectile::OnKilled(const AttackData& attack) {
    (void)attack;
    if (m_state.GetState() == kState_Ending) return;
    m_combat.SetDead(true);
    m_state.SetState(kState_Ending);
}

void MagicProjectile::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    if (flags & 3u) m_state.SetState(kState_Ending);
}

void MagicProjectile::OnBattleOver() {
    if (!InBattle()) return;
    tbEnv* env = GetEnv();
    if (env) {
        auto* poof = new AnimEffect(env, GetPosition(), kMagicProjectilePoofBundle, "omniPoof", 0, false);
        poof->SetFlag(kMagicProjectileUnscaledFlag);
        env->AddActor(poof);
    }
    SetFlag(kFlag_DestroyPending);
}

void MagicProjectile::OnEnterState() { EnterBaseState(m_state.GetState()); }

void MagicProjectile::EnterBaseState(int32 state) {
    switch (state) {
        case kState_Charging:
            if (m_pAnim) {
                if (m_kind == kKind_VersusCharged) {
                    m_pAnim->PlaySequence("magicChargeBattle", 1, 1.0f, true);
                } else {
                    m_pAnim->PlaySequence("magicCharge", -1, 1.0f, true);
                }
            }
            if (m_kind != kKind_Thrown && IsOnScreen(kMagicProjectileChargeMargin)) {
                PickupUtil::PlaySound(m_sound, kSound_Charge);
            }
            break;
        case kState_Flying:
            if (m_pAnim) m_pAnim->PlaySequence("magicActive", -1, 1.0f, true);
            if (m_kind != kKind_Thrown && IsOnScreen(kMagicProjectileFireMargin)) PlayFireSound();
            if (m_kind != kKind_VersusCharged) {
                if (m_alternate) {
                    m_combat.SetMasks(kStruckByHeroes, kHitsEnemies);
                } else if (m_kind == kKind_Wizard) {
                    m_combat.SetMasks(kStruckByHeroes, kHitsHeroes);
                }
            }
            OnHit(m_velocity);
            break;
        case kState_Ending:
            if (m_pAnim) m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, m_pAnim->GetOffset().z));
            if (m_kind == kKind_Thrown) {
                const f32 depth = m_pAnim ? m_pAnim->GetOffset().z : 0.0f;
                const f32 lift = depth - kMagicProjectileThrownDepthBase;
                if (GetEnv()) {
                    DebrisEffect::SpawnSweatPair(GetEnv(), GetPosition(), m_alternate && lift > 0.0f ? lift : 0.0f,
                                                 depth);
                }
            } else {
                PickupUtil::PlaySound(m_sound, kSound_Hit);
                Poof();
                SetActorVisibleRecursive(this, false);
            }
            m_combat.ClearAttackMask();
            break;
        default: break;
    }
}

void MagicProjectile::EnterReflection(uint32 bodyMask, const AttackDef& wizardAttack, uint32 hitFlags) {
    if (m_pBody) m_pBody->SetCollisionFilter(0, bodyMask);
    if (m_kind == kKind_Wizard) {
        Arm(wizardAttack);
        m_combat.SetAttackMask(kHitsEnemies);
    }
    if (hitFlags) m_combat.GetAttackData().AddFlags(hitFlags);
    const tbVector3 now = m_pBody ? tbPhysicsUtils::GetBodyVelocity(m_pBody) : m_velocity;
    OnHit(tbVector3(ApplyFacing(std::fabs(now.x)), kReflectRise, now.z));
    if (m_pAnim) m_pAnim->PlaySequence("magicActive", -1, 1.0f, true);
    m_combat.GetAttackData().FlipKnockbackX();
    if (m_pBody) m_pBody->SetGravityScale(kReflectGravity);
}

bool MagicProjectile::ReflectionEnds() const {
    if (m_state.GetTimeInState() >= kReflectLife) return true;
    return m_pBody && m_pBody->HasContact() && tbPhysicsUtils::GetBodyVelocity(m_pBody).y <= 0.0f;
}

void MagicProjectile::EnterBurst() {
    if (m_killed && std::fabs(GetPosition().x - m_start.x) > kLongShotDistance) {
        AchievementDefines::Award(kLongShotAchievement);
    }
    if (m_pAnim) m_pAnim->PlaySequence("explode", 1, 1.0f, true);
    m_combat.SetMasks(0, 0);
    if (m_pBody) {
        m_pBody->SetGravityScale(0.0f);
        m_pBody->SetCollisionFilter(0, 0);
        tbPhysicsUtils::SetBodyVelocity(m_pBody, tbVector3());
    }
    SetTypeKey(0);
}

void MagicProjectile::UpdateBurst() {
    if (!m_pAnim || PickupUtil::IsSequenceDone(m_pAnim, "explode")) SetFlag(kFlag_DestroyPending);
}

void MagicProjectile::CreditKill(uint32 flags) {
    if (flags & kMagicProjectileHitFlag_Kill) m_killed = true;
    if (m_kind == kKind_Hero) SubWeaponUtil::MarkSubWeaponKill(kMagicProjectileHeroSubWeaponSlot);
}

bool MagicProjectile::IsSameWaySpell(const AttackData& attack) const {
    if (attack.GetType() != kMagicProjectileAttack_Fire) return false;
    const auto* other = dynamic_cast<const MagicProjectile*>(attack.GetAttacker());
    return other && other != this && (other->GetVelocity().x < 0.0f) == (attack.GetKnockbackDir().x < 0.0f);
}

void MagicProjectile::OnExitState() {
    if (m_state.GetPreviousState() == kState_Charging && m_sound) m_sound->Stop(kSound_Charge, false);
}

void MagicProjectile::UpdateState() { UpdateBaseState(); }

void MagicProjectile::UpdateBaseState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Charging:
            if (m_state.GetTimeInState() >= kChargeLife) SetFlag(kFlag_DestroyPending);
            break;
        case kState_Flying:
            if (IsVersusKind()) {
                m_lifetime -= dt;
                if (m_lifetime <= 0.0f) {
                    Poof();
                    SetFlag(kFlag_DestroyPending);
                    return;
                }
            }
            if (m_collisionDelay > 0.0f) {
                m_collisionDelay -= dt;
                if (m_collisionDelay <= 0.0f && m_pBody) m_pBody->SetCollisionFilter(0, kFlightMask);
            }
            if (m_state.GetTimeInState() >= kFlightLife || (m_pBody && m_pBody->HasContact())) {
                m_state.SetState(kState_Ending);
            }
            break;
        case kState_Ending: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

void MagicProjectile::Update(float dt) {
    if (m_pAnim) {
        tbAnimRenderObject& look = m_pAnim->GetRenderObject();
        look.m_outlineColour = 0;
        const int32 index = m_combat.GetAttackPlayerIndex();
        if (InBattle() && m_state.GetState() == kState_Flying && index >= 0 && BattleSettings::IsPlayerActive(index)) {
            look.m_outlineColour = BattleSettings::GetPlayerColor2(index);
        }
    }
    tbActor::Update(dt);
}
