#include "bosses/RirozudoRuzezeFloatProjectile.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "combat/gkAttackListener.h"
#include "effects/AnimEffect.h"
#include "framework/ObjectUtil.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"

const AttackDef RirozudoRuzezeFloatProjectile::kDiamondAttack = {
    1.0f, 30.0f, {0.5f, 0.5f, 0.0f}, 0, 2, 0.0f, 1.0f, 0, nullptr, 0.0f};
const AttackDef RirozudoRuzezeFloatProjectile::kFighterAttack = {
    1.0f, 8.0f, {0.0f, 0.0f, 0.0f}, 0, 2, 0.083333336f, 1.0f, 0, nullptr, 0.0f};

namespace {

constexpr tbVector3 kDiamondHalfSize(0.6f, 0.6f, 1.0f);
constexpr f32 kDiamondDensity = 2.0f;
constexpr uint32 kDiamondPriority = 5;
constexpr uint32 kDiamondMask = 0x82C5;
constexpr f32 kDiamondDrop = 2.4f;
constexpr f32 kDiamondFighterDepth = 0.7f, kDiamondBossDepth = 3.0f;
constexpr uint32 kDiamondDefenseMask = 4, kDiamondAttackMask = 1;
constexpr uint32 kDiamondFighterSideFlag = 0x10, kDiamondFighterFloatFlag = 0x8, kDiamondFighterDropFlag = 0x4;
constexpr f32 kDiamondFighterFloatTime = 0.8666667f;
constexpr f32 kDiamondFighterRise = 15.0f, kDiamondFighterRiseCap = 3.0f;
constexpr f32 kDiamondTargetSink = -3.85f, kDiamondTargetPull = 26.0f, kDiamondTargetNear = 2.4f;
constexpr f32 kDiamondLateLeft = 2.5f;
constexpr f32 kDiamondKickStick = 0.3f;
constexpr f32 kDiamondDropSpeedX = 4.0f, kDiamondDropSpeedY = -2.0f, kDiamondDropGravity = -32.0f,
              kDiamondDropFallCap = -16.0f, kDiamondDropArmTime = 0.36666667f;
constexpr f32 kDiamondBlinkTime = 0.13333334f;
constexpr int32 kDiamondFighterCullMode = 5;
constexpr int32 kDiamondPoofEffect = 0;
constexpr int32 kDiamondPopType = 27;
constexpr int32 kDiamondIgnoredType = 57;
constexpr int32 kDiamondShieldType = 425;
constexpr uint32 kDiamondReflectedFlag = 0x80000;
constexpr uint32 kDiamondDroppedAnswer = 0x106;
constexpr uint32 kDiamondBodyContactFlag = 0x2;
enum RirozudoRuzezeFloatSound : int32 {
    kDiamondSound_Explode = 128,
    kDiamondSound_Drop = 278,
    kDiamondSound_CoinImpact = 293,
    kDiamondSound_StickyForm = 581
};

bool RirozudoRuzezeFloatIsOneOf(int32 type, std::initializer_list<int32> types) {
    for (int32 t : types) {
        if (t == type) return true;
    }
    return false;
}

}  // namespace

RirozudoRuzezeFloatProjectile::RirozudoRuzezeFloatProjectile(tbEnv* env, const tbVector3& position, f32 direction,
                                                             f32 floatTime, bool rising, bool fighterOwned)
    : EnemyShot(env, nullptr), m_state(this), m_rising(rising), m_fighterOwned(fighterOwned) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    gkEnv* screen = PickupUtil::GetGameplayScreen(env);
    const bool battle = screen && screen->IsModeBattle();
    m_pAnim = PickupUtil::AddSprite(this, battle ? kBattleBundle : kBundle,
                                    tbVector3(0.0f, 0.0f, fighterOwned ? kDiamondFighterDepth : kDiamondBossDepth));
    m_pAnim->PlaySequence("idle", -1, 1.0f);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterBody(world, this,
                                                      tbCharacterBodyDef(position, kDiamondHalfSize)
                                                          .Gravity(kDiamondDensity)
                                                          .Priority(kDiamondPriority)
                                                          .PlaceBody());
    }
    if (m_pBody) {
        m_pBody->SetCollisionFilter(0, kDiamondMask);
        m_pBody->SetGravityScale(0.0f);
        m_pBody->m_acceleration = tbVector3();
        AttachPhysicsComponent(m_pBody, true);
        SetPosition(GetPosition() - tbVector3(0.0f, kDiamondDrop, 0.0f));
    } else {
        tbLog("RirozudoRuzezeFloatProjectile: no physics world; the diamond cannot float\n");
    }
    SetUpCombat(env, kDiamondDefenseMask, kDiamondAttackMask, &kDiamondAttack);
    AddSound();
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(rising ? kTweenCurve_OutSine : kTweenCurve_InSine, floatTime);
    if (direction > 0.0f) {
        FaceRight();
    } else {
        FaceLeft();
    }
    if (fighterOwned) {
        m_combat.GetAttackData().AddFlags(kDiamondFighterSideFlag);
        m_flash.SetTargets(this, m_pAnim);
        AddComponent(&m_flash, false);
    }
    AddComponent(&m_state, false);
    m_state.SetState(kState_Floating);
}

RirozudoRuzezeFloatProjectile::~RirozudoRuzezeFloatProjectile() {
    RemoveComponent(&m_state);
    if (m_fighterOwned) RemoveComponent(&m_flash);
}

tbVector3 RirozudoRuzezeFloatProjectile::GetVelocity() const { return m_pBody ? m_pBody->GetVelocity() : tbVector3(); }

void RirozudoRuzezeFloatProjectile::SetVelocity(const tbVector3& v) {
    if (m_pBody) m_pBody->SetVelocity(v);
}

void RirozudoRuzezeFloatProjectile::BurstIfTouching() {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world || !m_pBody) return;
    const tbVector3 half = m_pBody->GetHalfExtents();
    if (world->QueryShape(tbShape(GetPosition(), half.x, half.y, half.z), m_pBody->GetMaskBits(), 0, false, 0)) {
        m_state.SetState(kState_Burst);
    }
}

f32 RirozudoRuzezeFloatProjectile::GetTimeLeft() const {
    if (m_fighterOwned) return 0.5f;
    const f32 t = m_state.GetTimeInState();
    return t < kSwitchTime ? kSwitchTime - t : kDiamondLateLeft - t;
}

tbVector3 RirozudoRuzezeFloatProjectile::GetExpectedVelocity() const {
    tbVector3 v = GetVelocity();
    if (!m_fighterOwned && m_state.GetTimeInState() > kSwitchTime) v.x = 0.0f;
    return v;
}

tbVector3 RirozudoRuzezeFloatProjectile::GetKickVelocity(f32 x, f32 y) const {
    tbVector3 v;
    if (std::fabs(x) > kDiamondKickStick) v.x = ApplyFacing(kKickSpeed);
    if (y > kDiamondKickStick && m_bounces == 0) v = tbVector3(ApplyFacing(kKickSpeed), kBounceUp, 0.0f);
    return v;
}

void RirozudoRuzezeFloatProjectile::TurnAwayFrom(const AttackData& attack) {
    const f32 kx = attack.GetKnockbackDir().x;
    const bool fromRight = attack.GetOrigin().x > GetPosition().x;
    const bool protect = attack.HasFlags(kDiamondBodyContactFlag);
    if (kx < 0.0f || (protect && kx == 0.0f && fromRight)) {
        FaceLeft();
    } else if (kx > 0.0f || (protect && kx == 0.0f && !fromRight)) {
        FaceRight();
    }
}

uint32 RirozudoRuzezeFloatProjectile::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    const int32 state = m_state.GetState();
    if (!m_fighterOwned) {
        if (type == kDiamondIgnoredType) return 0;
        if (state == kState_Dropped) {
            if (attack.HasFlags(0x1000) || RirozudoRuzezeFloatIsOneOf(type, {28, 29, 34, 35})) return 0;
            return kDiamondDroppedAnswer;
        }
        if (RirozudoRuzezeFloatIsOneOf(type, {5, 4, 40, 34, 35})) return 0;
        if (type == 28 && state != kState_Floating) return 0;
        return 1;
    }
    const int32 own = m_combat.GetAttackPlayerIndex();
    if (attack.IsFromPlayer() && attack.GetPlayerIndex() != own &&
        AttackTypeMatches(m_combat.GetDefenseMask(), attack)) {
        return 0;
    }
    if (RirozudoRuzezeFloatIsOneOf(type, {46, 47, 34, 35}) || attack.HasFlags(0, 0x20)) return 0;
    if (type == 4 || type == 40) return 65;
    return 1;
}

void RirozudoRuzezeFloatProjectile::OnKilled(const AttackData& attack) {
    const int32 state = m_state.GetState();
    if (m_fighterOwned) {
        if (attack.GetPlayerIndex() != m_combat.GetAttackPlayerIndex()) {
            m_state.SetState(kState_Burst);
            return;
        }
        m_kicked = true;
        m_combat.SetAttackEnabled(false);
        TurnAwayFrom(attack);
        m_state.SetState(kState_Dropped);
        return;
    }
    if (attack.GetType() != kDiamondPopType) return;
    if (!m_rising) {
        if (state == kState_Floating) m_state.SetState(kState_Popped);
        return;
    }
    m_combat.SetAttackEnabled(false);
    m_state.SetState(kState_Dropped);
}

void RirozudoRuzezeFloatProjectile::OnInvulnerabilityHit(const AttackData& attack) {
    if (m_state.GetState() != kState_Dropped) return;
    TurnAwayFrom(attack);
    tbVector3 v = GetVelocity();
    v.x = ApplyFacing(kKickSpeed);
    SetVelocity(v);
}

void RirozudoRuzezeFloatProjectile::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)flags;
    if (m_state.GetState() != kState_Floating) return;
    if (m_rising) {
        m_state.SetState(kState_Dropped);
        return;
    }
    if (m_fighterOwned && !m_combat.GetAttackData().HasFlags(kDiamondReflectedFlag) && target &&
        target->GetOwnerEntity() && target->GetOwnerEntity()->GetTypeKey() == kDiamondShieldType) {
        return;
    }
    m_state.SetState(kState_Burst);
}

void RirozudoRuzezeFloatProjectile::OnBattleOver() {
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    if (!screen || !screen->IsModeBattle()) return;
    auto* poof = new AnimEffect(GetEnv(), GetPosition(), kDiamondPoofEffect, false);
    poof->SetFlag(kFlag_UnscaledTime);
    GetEnv()->AddActor(poof);
    SetFlag(kFlag_DestroyPending);
}

void RirozudoRuzezeFloatProjectile::Update(float dt) {
    const int32 index = m_combat.GetAttackPlayerIndex();
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    if (index >= 0 && screen && screen->IsModeBattle() && BattleSettings::IsPlayerActive(index)) {
        m_pAnim->GetRenderObject().m_tint = BattleSettings::GetPlayerColor2(index);
    }
    m_frameTime = dt;
    tbActor::Update(dt);
}

void RirozudoRuzezeFloatProjectile::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    tbEnv* env = GetEnv();
    switch (state) {
        case kState_Floating:
            m_pAnim->PlaySequence("idle", -1, 1.0f);
            if (m_fighterOwned) {
                SetVelocity(tbVector3(GetVelocity().x, 0.0f, 0.0f));
                const uint64 flags = m_combat.GetAttackData().GetFlags();
                ArmAttack(kFighterAttack);
                m_combat.GetAttackData().SetFlags(flags | kDiamondFighterFloatFlag);
                m_tween.Start(kTweenCurve_Linear, kDiamondFighterFloatTime);
            }
            break;
        case kState_Popped:
            if (env) env->AddActor(new AnimEffect(env, GetPosition(), kBundle, "pop", 0, false));
            m_pAnim->PlaySequence("bubbless", -1, 1.0f);
            break;
        case kState_Burst:
            if (!m_fighterOwned) {
                if (env) env->AddActor(new AnimEffect(env, GetPosition(), kDiamondPoofEffect, false));
                PickupUtil::PlaySound(m_sound, kDiamondSound_Explode);
            } else if (previous != kState_Dropped) {
                if (env) {
                    auto* pop = new AnimEffect(env, GetPosition(), kBundle, "pop", 0, false);
                    SetActorVisibleRecursive(pop, false);
                    env->AddActor(pop);
                }
                m_pAnim->PlaySequence("bubbless", -1, 1.0f);
            } else {
                PickupUtil::PlaySound(m_sound, kDiamondSound_CoinImpact);
            }
            m_combat.SetDefenseMask(0);
            SetVelocity(tbVector3());
            m_combat.GetAttackData().SetFlags(0);
            break;
        case kState_Dropped: {
            PickupUtil::PlaySound(m_sound, m_fighterOwned ? kDiamondSound_StickyForm : kDiamondSound_Drop);
            tbVector3 offset = m_pAnim->GetOffset();
            offset.z = kDiamondFighterDepth;
            m_pAnim->SetOffset(offset);
            if (env) env->AddActor(new AnimEffect(env, GetPosition(), kBundle, "pop", 0, false));
            m_pAnim->PlaySequence("bubbless", -1, 1.0f);
            tbVector3 v = GetVelocity();
            if (v.x == 0.0f) v.x = ApplyFacing(kDiamondDropSpeedX);
            v.y = kDiamondDropSpeedY;
            SetVelocity(v);
            if (m_pBody) {
                m_pBody->m_acceleration = tbVector3(0.0f, kDiamondDropGravity, 0.0f);
                m_wasOnGround = m_pBody->IsOnGround();
            }
            if (m_fighterOwned) {
                if (m_pBody) m_pBody->AddMaskBits(0x4);
                m_combat.GetAttackData().AddFlags(kDiamondFighterDropFlag);
                SetCullMode(kDiamondFighterCullMode);
                m_combat.SetAttackEnabled(true);
                if (m_callback) m_callback(m_callbackOwner, this);
            }
            break;
        }
        default: break;
    }
}

void RirozudoRuzezeFloatProjectile::UpdateFloat(float dt) {
    const f32 v = m_tween.m_value;
    const f32 t = m_state.GetTimeInState();
    tbVector3 velocity = GetVelocity();
    if (m_target.x != 0.0f || m_target.y != 0.0f || m_target.z != 0.0f) {
        if (!m_tween.IsDone()) {
            velocity = tbVector3(ApplyFacing(kTargetGlideSpeed * (1.0f - v)), 16.0f * (1.0f - v), 0.0f);
        } else {
            velocity.y = kDiamondTargetSink;
            const f32 dx = m_target.x - GetPosition().x;
            if (m_pBody && std::fabs(dx) >= kDiamondTargetNear) {
                m_pBody->m_acceleration.x = dx > 0.0f ? kDiamondTargetPull : -kDiamondTargetPull;
            }
        }
    } else if (m_rising) {
        velocity = tbVector3(ApplyFacing(kGlideSpeed * (1.0f - v)), 3.0f + 3.0f * v, 0.0f);
    } else if (m_fighterOwned) {
        velocity.x = ApplyFacing(kFighterGlideSpeed * (1.0f - v));
        if (t > kSwitchTime) velocity.y = std::fmin(velocity.y + kDiamondFighterRise * dt, kDiamondFighterRiseCap);
    } else {
        velocity = tbVector3(ApplyFacing(kGlideSpeed * (1.0f - v)), 4.0f * v, 0.0f);
    }
    SetVelocity(velocity);
    m_tween.Update(dt);
    if (m_fighterOwned && t > kFighterLife) {
        m_state.SetState(kState_Burst);
        return;
    }
    if (m_pBody && m_pBody->HasContact()) m_state.SetState(m_rising ? kState_Dropped : kState_Burst);
}

void RirozudoRuzezeFloatProjectile::UpdateDropped() {
    if (!m_pBody) return;
    tbVector3 v = m_pBody->GetVelocity();
    if (v.y < kDiamondDropFallCap) v.y = kDiamondDropFallCap;
    const bool wallAhead = IsFacingLeft() ? m_pBody->IsTouchingWallLeft() : m_pBody->IsTouchingWallRight();
    if (wallAhead) {
        if (IsFacingLeft()) {
            FaceRight();
        } else {
            FaceLeft();
        }
        v.x = ApplyFacing(kKickSpeed);
    }
    if (m_state.PassedTime(kDiamondDropArmTime)) m_combat.SetAttackEnabled(true);
    const bool onGround = m_pBody->IsOnGround();
    if (onGround && !m_wasOnGround) {
        PickupUtil::PlaySound(m_sound, m_fighterOwned ? kDiamondSound_CoinImpact : kDiamondSound_Drop);
        ++m_bounces;
        if (m_bounces >= (m_fighterOwned ? kFighterBounces : kBossBounces)) {
            m_state.SetState(kState_Burst);
        } else {
            v = tbVector3(ApplyFacing(kKickSpeed), kBounceUp, 0.0f);
        }
    }
    m_wasOnGround = onGround;
    m_pBody->SetVelocity(v);
}

void RirozudoRuzezeFloatProjectile::UpdateState() {
    const f32 dt = m_frameTime;
    switch (m_state.GetState()) {
        case kState_Floating:
        case kState_Popped: UpdateFloat(dt); break;
        case kState_Burst:
            if (!m_fighterOwned) {
                SetFlag(kFlag_DestroyPending);
            } else {
                m_pAnim->ToggleVisible();
                if (m_state.GetTimeInState() > kDiamondBlinkTime) SetFlag(kFlag_DestroyPending);
            }
            break;
        case kState_Dropped: UpdateDropped(); break;
        default: break;
    }
}
