#include "enemies/DirtProjectile.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/gkAttackListener.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/SpakEffect.h"
#include "enemies/Projectile.h"
#include "framework/BodySwap.h"
#include "framework/ObjectUtil.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "sound/tbSoundComponent.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const DirtProjectile::KindRow DirtProjectile::kKinds[kKindCount] = {
    {20, "dangerDirt", -64.0f},
    {109, "boomerangParticles", -64.0f},
    {22, "dangerDirt", -48.0f},
};

namespace {

constexpr f32 kDirtProjectileDepth = -5.0f, kDirtProjectileCarriedDepth = -5.05f, kDirtProjectileSpreadDepth = 0.01f;
constexpr uint32 kDirtProjectilePriority = 5;
constexpr f32 kDirtProjectileWindFactor = 0.4f;
constexpr uint32 kDirtProjectileDefenseMask = 4, kDirtProjectileAttackMask = 1;
constexpr f32 kArriveDistance = 0.4f, kSnapDistance = 0.2f, kApproachSpeed = 36.0f, kApproachTime = 1.0f / 3.0f;
constexpr f32 kCarryPhase = 0.025f, kCarryPeriod = 0.4f, kCarrySwing = 2.5f, kCarryAhead = 0.8f, kCarryDrop = -1.6f;
constexpr f32 kDirtProjectileBelowViewMargin = 1.6f;
constexpr f32 kStruckLifetime = 1.5f;
constexpr f32 kBattleStruckX = 6.75f, kBattleStruckY = 32.0f;
constexpr f32 kDirtProjectilePopUpSpeed = 34.0f;
constexpr int32 kDirtProjectilePuffEffect = 0;
constexpr int32 kSparkRow_DownThrust = 1;

constexpr int32 kDirtProjectileAttack_Touch = 1, kDirtProjectileAttack_Default = 2, kDirtProjectileAttack_Thrust = 4,
                kDirtProjectileAttack_Bat = 5, kDirtProjectileAttack_King1 = 34, kDirtProjectileAttack_King2 = 35;
constexpr int32 kSubKind_Caught = 18;
constexpr uint32 kDirtProjectileHit_Protection = 0x2, kDirtProjectileHit_Bounce = 0x41, kDirtProjectileHit_Bat = 0x102,
                 kDirtProjectileHit_Special = 0x400;
constexpr uint32 kLanded_Burst = 0x4000, kLanded_Protection = 0x2, kLanded_Reflected = 0x80000;
/// The bits of its attack mask that point it at one side.
constexpr uint32 kSide_Heroes = 0x1, kSide_Enemies = 0x2;
/// The carrier's parameter flags that would end it on a hit or keep it to its team.
constexpr uint32 kCarrierDropFlags = 0x0001 | 0x2000 | 0x8000;
constexpr uint32 kDirtProjectileActorFlag_IgnoreTimeScale = 1;
enum DirtProjectileSound : int32 {
    kDirtProjectileSound_Arrive = 293,
    kDirtProjectileSound_Caught = 101,
    kDirtProjectileSound_Bounce = 310
};

f32 DirtProjectileSignOf(f32 x) { return x >= 0.0f ? 1.0f : -1.0f; }

}  // namespace

DirtProjectile::DirtProjectile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool reflectable,
                               int32 kind, f32 lifetime)
    : EnemyShot(env, spawnPoint), m_reflectable(reflectable), m_lifetime(lifetime), m_kind(kind),
      m_startPosition(position) {
    if (m_kind < 0 || m_kind >= kKindCount) {
        tbLog("DirtProjectile: kind %d is not a clod kind; it flies as kind 0\n", m_kind);
        m_kind = kKind_Dirt;
    }
    const KindRow& row = kKinds[m_kind];
    SetTypeKey(kTypeKey);
    SetPosition(position);
    m_pAnim = PickupUtil::AddSprite(this, BodySwap::GetVariantPath(row.bundleRecord, 0),
                                    tbVector3(0.0f, 0.0f, kDirtProjectileDepth));
    m_pAnim->PlaySequence(row.sequence, -1, 1.0f, true);
    AddComponent(&m_windReceiver, false);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody =
            tbPhysicsUtils::CreateCharacterBody(world, this,
                                                tbCharacterBodyDef(position, tbVector3(kHalfSize, kHalfSize, 1.0f))
                                                    .Gravity(1.0f)
                                                    .Priority(kDirtProjectilePriority)
                                                    .PlaceBody());
    }
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetCollisionFilter(0, 0);
        m_pBody->m_acceleration.y = row.gravity;
        AttachPhysicsComponent(m_pBody, true);
    }
    m_windReceiver.SetTarget(m_pBody, kDirtProjectileWindFactor, kDirtProjectileWindFactor, 1.0f);
    SetUpCombat(env, kDirtProjectileDefenseMask, kDirtProjectileAttackMask,
                m_kind == kKind_BattleDirt ? &kBattleDirtAttack : &kDirtAttack);
    AddSound();
}

DirtProjectile::~DirtProjectile() {
    m_holder.Set(nullptr);
    RemoveComponent(&m_windReceiver);
}

tbVector3 DirtProjectile::GetVelocity() const { return m_pBody ? m_pBody->GetVelocity() : tbVector3(); }

void DirtProjectile::SetVelocity(const tbVector3& v) {
    if (m_pBody) m_pBody->SetVelocity(v);
}

tbVector3 DirtProjectile::GetCarrierVelocity() const {
    auto* carrier = dynamic_cast<Projectile*>(m_holder.Get());
    if (!carrier || !carrier->GetPhysics()) return tbVector3();
    return carrier->GetPhysics()->GetLinearVelocity();
}

void DirtProjectile::GetBattleAIThrowParams(int32 kind, f32 first[2], f32 second[2]) {
    if (kind != kKind_BattleDirt) return;
    first[0] = 4.0f;
    first[1] = 9.5f;
    second[0] = 17.0f;
    second[1] = -30.0f;
}

void DirtProjectile::Launch(const tbVector3& velocity) {
    SetVelocity(velocity);
    m_combat.GetAttackData().SetKnockbackDirX(DirtProjectileSignOf(velocity.x) *
                                              std::fabs(AttackDefs::kDefault.m_knockbackDir.x));
    m_combat.SetFollowFacing(false);
    m_holder.Set(nullptr);
    m_arrived = false;
}

void DirtProjectile::AttachTo(tbActor* holder, f32 spread) {
    m_holder.Set(holder);
    if (!holder) return;
    const f32 half = spread * 0.5f;
    if (holder->GetPosition().x < GetPosition().x) {
        m_holdOffset.x = half + tbRandom::UnitF() * half;
    } else {
        m_holdOffset.x = -spread + tbRandom::UnitF() * half;
    }
    m_holdOffset.y = -spread + 2.0f * spread * tbRandom::UnitF();
    m_pAnim->SetOffset(tbVector3(m_pAnim->GetOffset().x, m_pAnim->GetOffset().y,
                                 kDirtProjectileDepth - spread * kDirtProjectileSpreadDepth));
    m_approachTween.m_begin = 0.0f;
    m_approachTween.m_change = 1.0f;
    m_approachTween.Start(kTweenCurve_InCirc, kApproachTime);
}

void DirtProjectile::Puff(const tbVector3& offset, bool ignoreTimeScale) {
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* puff = new AnimEffect(env, GetPosition() + offset, kDirtProjectilePuffEffect, false);
    if (ignoreTimeScale) puff->SetFlag(kDirtProjectileActorFlag_IgnoreTimeScale);
    env->AddActor(puff);
}

void DirtProjectile::UpdateOutline() {
    const int32 index = m_combat.GetAttackPlayerIndex();
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    if (index < 0 || !screen || !screen->GetBattleManager() || !BattleSettings::IsPlayerActive(index)) return;
    m_pAnim->GetRenderObject().m_outlineColour = BattleSettings::GetPlayerColor2(index);
}

void DirtProjectile::UpdateCarried(float dt) {
    tbActor* holder = m_holder.Get();
    m_lifetime = 1.0f / 60.0f;
    m_time += dt;
    const f32 angle = (m_time - kCarryPhase) / kCarryPeriod * kPi * kCarrySwing;
    const tbVector3 offset = holder->MakeFacingVector(kCarryAhead, kCarryDrop * std::sin(angle));
    m_pAnim->SetOffset(tbVector3(m_pAnim->GetOffset().x, m_pAnim->GetOffset().y, kDirtProjectileCarriedDepth));
    if (m_time > kCarryTime) SetFlag(kFlag_DestroyPending);
    SetPosition(holder->GetPosition() + offset);
}

void DirtProjectile::UpdateFlyingToHolder(float dt) {
    tbActor* holder = m_holder.Get();
    const tbVector3 target = holder->GetPosition() + m_holdOffset;
    if (m_arrived) {
        SetPosition(target);
        SetVelocity(tbVector3());
        return;
    }
    tbVector3 position = GetPosition();
    tbVector3 to = target - position;
    to.z = 0.0f;
    if (to.Length() <= kArriveDistance) {
        m_arrived = true;
        m_holdOffset = target - holder->GetPosition();
        SetVelocity(tbVector3());
        PickupUtil::PlaySound(m_sound, kDirtProjectileSound_Arrive);
        return;
    }
    const tbVector3 direction = to * (1.0f / to.Length());
    m_approachTween.Update(dt);
    const f32 speed = m_approachTween.m_value * kApproachSpeed;
    tbVector3 velocity(speed * direction.x, speed * direction.y, 0.0f);
    if (std::fabs(target.y - position.y) <= kSnapDistance) {
        velocity.y = 0.0f;
        position.y = target.y;
        SetPosition(tbVector3(position.x, target.y, 0.0f));
    }
    if (std::fabs(target.x - position.x) <= kSnapDistance) {
        velocity.x = 0.0f;
        SetPosition(tbVector3(target.x, position.y, 0.0f));
    }
    SetVelocity(velocity);
}

void DirtProjectile::UpdateFree(float dt) {
    if (m_lifetime > 0.0f) {
        m_lifetime -= dt;
        if (m_lifetime <= 0.0f) {
            // A carried clod whose carrier went ends quietly: the carry already showed it.
            if (!(m_kind == kKind_BattleDirt && m_time > 0.0f) && GetEnv()) {
                auto* puff = new AnimEffect(GetEnv(), GetPosition(), kDirtProjectilePuffEffect, false);
                SetActorVisibleRecursive(puff, false);
                GetEnv()->AddActor(puff);
            }
            SetFlag(kFlag_DestroyPending);
        }
    }
    if (m_kind == kKind_BattleDirt) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera && camera->IsBelowView(GetPosition().y + kDirtProjectileBelowViewMargin, 0.0f, 1.0f, false)) {
            SetFlag(kFlag_DestroyPending);
        }
        if (m_pBody && m_pBody->GetVelocity().y <= -kMaxFallSpeed) {
            tbVector3 v = m_pBody->GetVelocity();
            v.y = -kMaxFallSpeed;
            m_pBody->SetVelocity(v);
        }
    }
    if (m_reflectable) {
        m_time += dt;
        m_pAnim->GetRenderObject().m_paletteCyclePhase = m_time;
    }
}

void DirtProjectile::Update(float dt) {
    UpdateOutline();
    if (m_holder.Get()) {
        if (m_kind == kKind_BattleDirt) {
            UpdateCarried(dt);
        } else {
            UpdateFlyingToHolder(dt);
        }
    } else {
        UpdateFree(dt);
    }
    tbActor::Update(dt);
}

uint32 DirtProjectile::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (m_kind != kKind_BattleDirt) {
        if (type == kDirtProjectileAttack_Bat) return kDirtProjectileHit_Bat;
        return type == kDirtProjectileAttack_Default ? kDirtProjectileHit_Protection : 0;
    }
    if (IsHeld() && type != kDirtProjectileAttack_Thrust) return 0;
    if (attack.HasFlags(kAttackFlag_Probe)) return 0;
    if (AttackTypeMatches(m_combat.GetDefenseMask(), attack) && type == kDirtProjectileAttack_Default) {
        const bool own = attack.GetPlayerIndex() == m_combat.GetAttackPlayerIndex();
        return (own && attack.GetSubKind() == kSubKind_Caught) ? kDirtProjectileHit_Special : 0;
    }
    switch (type) {
        case kDirtProjectileAttack_Bat: return kDirtProjectileHit_Bat;
        case kDirtProjectileAttack_Thrust: return kDirtProjectileHit_Bounce;
        case kDirtProjectileAttack_Touch:
        case kDirtProjectileAttack_Default:
        case kDirtProjectileAttack_King1:
        case kDirtProjectileAttack_King2: return 1;
        default: return 0;
    }
}

void DirtProjectile::TakeStrikerSide(int32 playerIndex) {
    m_combat.SetAttackPlayerIndex(playerIndex);
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    auto* player = screen ? dynamic_cast<Player*>(screen->GetPlayer(playerIndex)) : nullptr;
    if (!player) return;
    m_combat.RemoveAttackMask(player->GetTeamMask() | kSide_Heroes);
    m_combat.AddAttackMask(player->GetAttackMask());
}

void DirtProjectile::OnInvulnerabilityHit(const AttackData& attack) {
    tbVector3 v = GetVelocity();
    if (m_kind == kKind_BattleDirt && attack.IsFromPlayer()) {
        if (m_lifetime > 0.0f && m_lifetime < kStruckLifetime) m_lifetime = kStruckLifetime;
        TakeStrikerSide(attack.GetPlayerIndex());
        m_combat.GetAttackData().AddFlags(kAttackFlag_ReflectedProjectile);
        SetVelocity(tbVector3(kBattleStruckX * DirtProjectileSignOf(attack.GetKnockbackDir().x), kBattleStruckY, v.z));
        return;
    }
    if (attack.GetType() != kDirtProjectileAttack_Bat) return;
    if (!m_reflectable) {
        SetVelocity(tbVector3(0.0f, kDirtProjectilePopUpSpeed, 0.0f));
        return;
    }
    if (m_lifetime > 0.0f && m_lifetime < kStruckLifetime) m_lifetime = kStruckLifetime;
    m_combat.GetAttackData().AddFlags(kAttackFlag_ReflectedProjectile);
    v.x = -v.x;
    v.x += DirtProjectileSignOf(v.x);
    v.y = -v.y;
    SetVelocity(v);
    const uint32 mask = m_combat.GetAttackMask();
    const bool heroes = (mask & kSide_Heroes) != 0, enemies = (mask & kSide_Enemies) != 0;
    if (heroes != enemies) {
        m_combat.RemoveAttackMask(kSide_Heroes | kSide_Enemies);
        m_combat.AddAttackMask(heroes ? kSide_Enemies : kSide_Heroes);
    }
    if (attack.IsFromPlayer()) {
        if (PickupUtil::IsBattleScreen(GetEnv())) {
            TakeStrikerSide(attack.GetPlayerIndex());
        } else {
            m_combat.SetAttackPlayerIndex(attack.GetPlayerIndex());
        }
    }
}

void DirtProjectile::OnSpecialHit(const AttackData& attack) {
    if (m_kind != kKind_BattleDirt) return;
    tbActor* attacker = attack.GetAttacker();
    if (!attacker || attacker->GetTypeKey() != Projectile::kTypeKey) return;
    auto* carrier = dynamic_cast<Projectile*>(attacker);
    if (!carrier) return;
    m_holder.Set(carrier);
    const int32 player = m_combat.GetAttackPlayerIndex();
    AttackDef caught = kCaughtDirtAttack;
    caught.m_pAttacker = this;
    m_combat.SetAttack(caught);
    m_combat.SetAttackPlayerIndex(player);
    m_combat.GetAttackData().SetId(carrier->GetCombat().GetAttackData().GetId());
    carrier->ClearFlags(kCarrierDropFlags);
    if (carrier->IsFacingLeft()) FaceLeft();
    PickupUtil::PlaySound(m_sound, kDirtProjectileSound_Caught);
}

void DirtProjectile::OnKilled(const AttackData& attack) {
    (void)attack;
    if (m_kind != kKind_BattleDirt) return;
    if (!m_combat.IsDead()) Puff(tbVector3(), false);
    SetFlag(kFlag_DestroyPending);
    m_combat.SetDead(true);
}

void DirtProjectile::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    if (m_kind == kKind_BattleDirt && !(flags & kLanded_Reflected)) return;
    if (flags & kLanded_Burst) {
        SetFlag(kFlag_DestroyPending);
        Puff(tbVector3(0.0f, kHalfSize, 0.0f), false);
    } else if (m_kind == kKind_BattleDirt) {
        SetFlag(kFlag_DestroyPending);
    } else if ((flags & kLanded_Protection) && !IsDestroyPending()) {
        SetFlag(kFlag_DestroyPending);
        if (GetEnv()) {
            GetEnv()->AddActor(new SpakEffect(GetEnv(), GetPosition() + tbVector3(0.0f, 0.6f, 0.0f), 1.0f,
                                              kSparkRow_DownThrust, 0.0f));
        }
        PickupUtil::PlaySound(m_sound, kDirtProjectileSound_Bounce);
    }
}

void DirtProjectile::OnBattleOver() {
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    if (!screen || !screen->IsModeBattle()) return;
    Puff(tbVector3(), true);
    SetFlag(kFlag_DestroyPending);
}
