#include "enemies/AmphibianEnemy.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/PlayerUtil.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"

const char* const AmphibianEnemy::kJumpAnims[kAnimCount][2] = {{"jumpRise", "jumpRiseLit"},
                                                               {"jumpRiseToFall", "jumpRiseToFallLit"},
                                                               {"jumpFall", "jumpFallLit"},
                                                               {"jumpLand", "jumpLandLit"}};

namespace {

constexpr tbVector3 kAmphibianEnemyHalfSize(0.7f, 1.1f, 1.0f);
constexpr f32 kAmphibianEnemyGravityFactor = 2.0f;
constexpr uint32 kAmphibianEnemyPriority = 3;
constexpr int32 kRollCount = 30, kHopAwayRolls = 14;
constexpr f32 kHopAwayRange = 12.0f, kChargeRange = 10.0f;
constexpr int32 kHopSpeedBase = 6, kHopSpeedSpread = 6;
constexpr f32 kAmphibianEnemyFallSpeed = 1.0f;
constexpr f32 kAmphibianEnemyChargeTime = 0.25f;
constexpr f32 kAmphibianEnemyKnockSpeedX = 10.0f, kAmphibianEnemyKnockSpeedY = 18.0f, kAmphibianEnemyKnockSettle = 0.1f;
/// Glowing frames: 3 of every 7 sixtieths of a second.
constexpr int32 kGlowPeriod = 7, kGlowFrames = 3;
enum AmphibianEnemySound : int32 { kAmphibianEnemySound_Shock = 207 };

}  // namespace

AmphibianEnemy::AmphibianEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, -(kAmphibianEnemyHalfSize.y + 0.1f), 2.0f));
    SetPalette(kPaletteIndex);
    if (tbPhysicsCharacterBox2D* body =
            MakeCharacter(position, &kAmphibianEnemyHalfSize, kAmphibianEnemyGravityFactor, kAmphibianEnemyPriority)) {
        // Heroes standing on it ride along.
        body->m_pusher = 1;
    }
    m_combat.Init(env, anim, 2.0f, 2, 1);
    SetTouchAttack(false);
    m_combat.SetRoundUpDamage(true);
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    // Kept as placed levels rely on: a positive placed x faces it left.
    if (scale.x > 0.0f) FaceLeft();
    m_state.SetState((spawnPoint && spawnPoint->GetPropertyBool("SLEEP")) ? kAmphibian_Sleep : kAmphibian_Idle);
    m_thinkTimer = kThinkMin + kThinkSpread * tbRandom::UnitF();
    AddEnemyFlags(kEnemyFlag_NoHitStop);
    InitPhysics();
}

AmphibianEnemy::~AmphibianEnemy() { RemoveComponent(&m_lightningFlash); }

uint32 AmphibianEnemy::GetHitFlags(const AttackData& attack) {
    (void)attack;
    if (m_state.GetState() == kState_Death || m_combat.IsDead()) return 0;
    return 0x41;
}

void AmphibianEnemy::OnDamaged(const AttackData& attack) {
    EnemyEntity::OnDamaged(attack);
    const bool fromRight =
        attack.HasFlags(0x2) ? attack.GetOrigin().x > GetPosition().x : attack.GetKnockbackDir().x < 0.0f;
    SetVelocity(tbVector3(fromRight ? -kAmphibianEnemyKnockSpeedX : kAmphibianEnemyKnockSpeedX,
                          kAmphibianEnemyKnockSpeedY, 0.0f));
    m_state.SetState(kAmphibian_KnockBack);
}

bool AmphibianEnemy::ChooseNextAction() {
    if (m_thinkTimer != 0.0f) return false;
    const int32 roll = int32(tbRandom::Next() % kRollCount);
    m_thinkTimer = kThinkMin + kThinkSpread * tbRandom::UnitF();
    tbVector3 offset;
    PlayerUtil::OffsetFromNearestPlayer(&offset, GetPosition());
    const f32 d = std::fabs(offset.x);
    if (roll < kHopAwayRolls && d < kHopAwayRange) {
        m_state.SetState(kAmphibian_HopAway);
    } else if (d < kChargeRange) {
        m_state.SetState(kAmphibian_ShockCharge);
    } else {
        m_state.SetState(kAmphibian_Hop);
    }
    return true;
}

void AmphibianEnemy::PlayJump(int32 anim, int32 loops) {
    m_pAnim->PlaySequence(kJumpAnims[anim][m_lit ? 1 : 0], loops, 1.0f, true);
}

bool AmphibianEnemy::IsJumpPlaying(int32 anim) const {
    return m_pAnim->IsPlaying(kJumpAnims[anim][0]) || m_pAnim->IsPlaying(kJumpAnims[anim][1]);
}

bool AmphibianEnemy::HasJumpFinished(int32 anim) const {
    const char* name = kJumpAnims[anim][m_pAnim->IsPlaying(kJumpAnims[anim][1]) ? 1 : 0];
    return m_pAnim->IsPlaying(name) && m_pAnim->HasFinished(name);
}

void AmphibianEnemy::UpdateGlow() {
    const int32 frames = int32(m_state.GetTimeInState() * 60.0f);
    const bool lit = frames % kGlowPeriod < kGlowFrames;
    if (lit == m_lit) return;
    m_lightningFlash.SetEnabled(!lit);
    for (const auto& pair : kJumpAnims) {
        if (m_pAnim->IsPlaying(pair[m_lit ? 1 : 0])) {
            m_pAnim->SetSequenceByName(pair[lit ? 1 : 0]);
            m_lit = lit;
            return;
        }
    }
}

void AmphibianEnemy::StartHop() {
    m_lit = false;
    f32 speed = 0.0f;
    if (m_state.GetPreviousState() == kAmphibian_ShockCharge) {
        speed = ApplyFacing(kChargeSpeed);
    } else {
        FaceTarget(0.0f);
        if (m_state.GetState() == kAmphibian_HopAway) FlipFacing();
        speed = ApplyFacing(f32(kHopSpeedBase + int32(tbRandom::Next() % kHopSpeedSpread)));
    }
    m_pAnim->PlaySequence(kJumpAnims[kAnim_Rise][0], -1, 1.0f, true);
    SetVelocity(tbVector3(speed, kHopUpSpeed, 0.0f));
}

void AmphibianEnemy::UpdateHop() {
    tbVector3 v = GetVelocity();
    if (IsPastScreenEdge(v.x, 0.0f)) SetVelocityX(v.x = 0.0f);
    if (IsJumpPlaying(kAnim_Rise)) {
        if (v.y <= kAmphibianEnemyFallSpeed) {
            PlayJump(kAnim_RiseToFall, 1);
        } else if (m_pBody && m_pBody->IsTouchingCeiling()) {
            PlayJump(kAnim_RiseToFall, 1);
            if (v.y > 0.0f) SetVelocityY(0.0f);
        }
    }
    if (IsJumpPlaying(kAnim_RiseToFall) && HasJumpFinished(kAnim_RiseToFall)) PlayJump(kAnim_Fall, -1);
    if (IsBelowCameraBounds()) {
        m_state.SetState(kState_Death);
        return;
    }
    // The take-off frame still carries the ground contact it leaves.
    if (IsOnGround() && GetVelocity().y <= 0.0f) {
        SetVelocityX(0.0f);
        if (!IsJumpPlaying(kAnim_Land)) PlayJump(kAnim_Land, 1);
        if (HasJumpFinished(kAnim_Land)) m_state.SetState(kAmphibian_Idle);
    }
}

void AmphibianEnemy::OnEnterState() {
    switch (m_state.GetState()) {
        case kAmphibian_Idle: m_pAnim->PlaySequence("idle", -1, 1.0f, true); break;
        case kAmphibian_Hop:
        case kAmphibian_HopAway:
        case kAmphibian_ShockLeap: StartHop(); break;
        case kAmphibian_ShockCharge:
            FaceTarget(0.0f);
            PlayJump(kAnim_Land, -1);
            if (!gkWorld::Exists() || !gkWorld::GetInstance()->IsDialogueBusy()) PlaySound(kAmphibianEnemySound_Shock);
            break;
        case kAmphibian_KnockBack:
            m_pAnim->PlaySequence("knockBack", -1, 1.0f, true);
            if (m_thinkTimer > kThinkMin) m_thinkTimer = tbRandom::Float(kThinkMin);
            break;
        case kAmphibian_Sleep: m_pAnim->PlaySequence("idleSleep", -1, 1.0f); break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void AmphibianEnemy::UpdateState() {
    switch (m_state.GetState()) {
        case kAmphibian_Idle:
            if (m_thinkTimer > 0.0f) m_thinkTimer = std::fmax(0.0f, m_thinkTimer - m_state.GetDeltaTime());
            ChooseNextAction();
            break;
        case kAmphibian_ShockLeap:
            UpdateGlow();
            UpdateHop();
            break;
        case kAmphibian_Hop:
        case kAmphibian_HopAway: UpdateHop(); break;
        case kAmphibian_ShockCharge:
            UpdateGlow();
            if (m_state.GetTimeInState() > kAmphibianEnemyChargeTime) m_state.SetState(kAmphibian_ShockLeap);
            break;
        case kAmphibian_KnockBack:
            if (IsOnGround() && m_state.GetTimeInState() > kAmphibianEnemyKnockSettle) {
                SetVelocityX(0.0f);
                m_state.SetState(kAmphibian_Idle);
            }
            break;
        case kAmphibian_Sleep: break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void AmphibianEnemy::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    if ((left == kAmphibian_ShockLeap || left == kAmphibian_ShockCharge) && GetHurtFlashTime() <= 0.0f) {
        m_lightningFlash.SetEnabled(true);
    }
    EnemyEntity::OnExitState();
}
