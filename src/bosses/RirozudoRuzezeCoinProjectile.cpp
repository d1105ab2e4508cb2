#include "bosses/RirozudoRuzezeCoinProjectile.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "world/tbEnv.h"

const AttackDef RirozudoRuzezeCoinProjectile::kCoinAttack = {
    2.0f, 30.0f, {0.5f, 0.5f, 0.0f}, 0, 2, 0.0f, 0.8f, 0x400, nullptr, 0.0f};

namespace {

constexpr tbVector3 kCoinHalfSize(0.6f, 0.6f, 1.0f);
constexpr tbVector3 kCoinSpriteOffset(0.0f, -0.6f, 0.7f);
constexpr f32 kCoinDensity = 2.0f;
constexpr uint32 kCoinPriority = 5;
constexpr uint32 kCoinMask = 0x82C7;
constexpr f32 kCoinDrop = 0.6f;
constexpr uint32 kCoinDefenseMask = 4, kCoinAttackMask = 5;
constexpr int32 kCoinCullMode = 5;
constexpr f32 kCoinWallDelay = 0.1f;
constexpr f32 kCoinEndKnockX = 0.5f, kCoinEndDamage = 1.0f;
constexpr int32 kCoinPoofEffect = 23;
constexpr uint32 kCoinStruckBlocker = 0x4;
constexpr int32 kCoinAttack_NoHitA = 28, kCoinAttack_NoHitB = 29, kCoinAttack_Light = 26, kCoinAttack_Reflect = 34;
enum RirozudoRuzezeCoinSound : int32 { kCoinSound_BounceBig = 375, kCoinSound_BounceSmall = 376 };

}  // namespace

RirozudoRuzezeCoinProjectile::RirozudoRuzezeCoinProjectile(tbEnv* env, const tbVector3& position,
                                                           const tbVector3& velocity)
    : EnemyShot(env, nullptr), m_state(this) {
    SetPosition(position);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, kCoinSpriteOffset);
    m_pAnim->PlaySequence("roll", -1, 1.0f);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterBody(
            world, this,
            tbCharacterBodyDef(position, kCoinHalfSize).Gravity(kCoinDensity).Priority(kCoinPriority).PlaceBody());
    }
    if (m_pBody) {
        m_pBody->SetFlagBit(0);
        m_pBody->SetCollisionFilter(0, kCoinMask);
        AttachPhysicsComponent(m_pBody, true);
        SetPosition(GetPosition() - tbVector3(0.0f, kCoinDrop, 0.0f));
        m_pBody->SetVelocity(velocity);
    } else {
        tbLog("RirozudoRuzezeCoinProjectile: no physics world; the coin cannot fly\n");
    }
    SetUpCombat(env, kCoinDefenseMask, kCoinAttackMask, &kCoinAttack);
    m_combat.SetFollowFacing(false);
    AddSound();
    AddComponent(&m_state, false);
    SetCullMode(kCoinCullMode);
    if (velocity.x < 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
    m_state.SetState(kState_Rolling);
}

RirozudoRuzezeCoinProjectile::~RirozudoRuzezeCoinProjectile() { RemoveComponent(&m_state); }

tbVector3 RirozudoRuzezeCoinProjectile::GetVelocity() const { return m_pBody ? m_pBody->GetVelocity() : tbVector3(); }

void RirozudoRuzezeCoinProjectile::SetVelocity(const tbVector3& v) {
    if (m_pBody) m_pBody->SetVelocity(v);
}

uint32 RirozudoRuzezeCoinProjectile::GetHitFlags(const AttackData& attack) {
    switch (attack.GetType()) {
        case kCoinAttack_NoHitA:
        case kCoinAttack_NoHitB: return 0;
        case kCoinAttack_Light:
        case kCoinAttack_Reflect: return 1;
        default: return 6;
    }
}

void RirozudoRuzezeCoinProjectile::OnKilled(const AttackData& attack) {
    if (attack.GetType() != kCoinAttack_Reflect) {
        m_state.SetState(kState_Ended);
        return;
    }
    SetVelocity(tbVector3(attack.GetKnockbackDir().x * kSendBackSpeed, kSendBackSpeed, 0.0f));
    m_state.SetState(kState_SentBack, true);
    const uint32 mask = m_combat.GetAttackMask();
    const bool heroes = (mask & kSide_Heroes) != 0, enemies = (mask & kSide_Enemies) != 0;
    if (heroes != enemies) {
        m_combat.RemoveAttackMask(kSide_Heroes | kSide_Enemies);
        m_combat.AddAttackMask(heroes ? kSide_Enemies : kSide_Heroes);
    }
    if (!attack.IsFromPlayer()) {
        m_combat.SetAttackPlayerIndex(-1);
        return;
    }
    m_combat.SetAttackPlayerIndex(attack.GetPlayerIndex());
    if (!PickupUtil::IsBattleScreen(GetEnv())) return;
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    auto* player = screen ? dynamic_cast<Player*>(screen->GetPlayer(attack.GetPlayerIndex())) : nullptr;
    if (!player) return;
    m_combat.RemoveAttackMask(player->GetTeamMask() | kSide_Heroes);
    m_combat.AddAttackMask(player->GetAttackMask());
}

void RirozudoRuzezeCoinProjectile::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)flags;
    if (target && (target->GetDefenseMask() & kCoinStruckBlocker)) m_state.SetState(kState_Ended);
}

void RirozudoRuzezeCoinProjectile::OnEnterState() {
    const int32 state = m_state.GetState();
    if (state == kState_Rolling) {
        m_pAnim->PlaySequence("roll", -1, 1.0f);
        m_wasOnGround = m_pBody && m_pBody->IsOnGround();
        return;
    }
    if (state == kState_Ended && GetEnv()) {
        GetEnv()->AddActor(new AnimEffect(GetEnv(), GetPosition() + m_pAnim->GetOffset(), kCoinPoofEffect, false));
    }
    AttackData& attack = m_combat.GetAttackData();
    attack.SetKnockbackDirX(GetVelocity().x > 0.0f ? kCoinEndKnockX : -kCoinEndKnockX);
    attack.SetDamage(kCoinEndDamage);
}

void RirozudoRuzezeCoinProjectile::UpdateState() {
    const int32 state = m_state.GetState();
    if (state == kState_Ended) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    if (!m_pBody) return;
    const bool onGround = m_pBody->IsOnGround();
    tbVector3 v = m_pBody->GetVelocity();
    if (state == kState_Rolling) {
        if (v.y < -kMaxFall) v.y = -kMaxFall;
        if (onGround) {
            if (!m_wasOnGround) PickupUtil::PlaySound(m_sound, kCoinSound_BounceSmall);
            v.x = IsFacingLeft() ? -kRollSpeed : kRollSpeed;
        }
        m_pBody->SetVelocity(v);
        const bool wallAhead = IsFacingLeft() ? m_pBody->IsTouchingWallLeft() : m_pBody->IsTouchingWallRight();
        if (onGround && wallAhead && m_state.GetTimeInState() > kCoinWallDelay) {
            PickupUtil::PlaySound(m_sound, kCoinSound_BounceBig);
            m_state.SetState(kState_Ended);
        }
    } else {
        const bool landed = onGround && !m_wasOnGround && v.y <= 0.0f;
        const bool blocked = v.x != 0.0f && m_pBody->IsBlockedHorizontally(v.x);
        if (landed || blocked) {
            PickupUtil::PlaySound(m_sound, kCoinSound_BounceBig);
            m_state.SetState(kState_Ended);
        }
    }
    m_wasOnGround = onGround;
}
