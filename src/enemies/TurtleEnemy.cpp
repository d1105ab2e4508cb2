#include "enemies/TurtleEnemy.h"

#include <cmath>
#include <initializer_list>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "enemies/WalkerTurnRule.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kTurtleHalf(1.0f, 0.8f, 1.0f);
constexpr f32 kTurtleSpriteDepth = 2.0f;
constexpr f32 kTurtleGravityFactor = 1.0f;
constexpr uint32 kTurtlePriority = 5;
constexpr f32 kTurtleTile = 1.6f;
constexpr f32 kTurtleGravity = -48.0f;
/// The walkers' shared turn, with the turtle's own short cooldown.
constexpr WalkerTurnRule kTurtleTurn = {0.3f, 0.0f, 1.0f, 0.1f};
constexpr f32 kTurtleWalkSpeed = 2.0f, kBackOffSpeed = 0.5f, kTurtleChargeSpeed = 20.0f;
constexpr f32 kTurtleAnticTime = 0.4f, kRunTime = 2.0f;
constexpr uint32 kRunAttackBit = 4, kClashAttackBit = 2;
constexpr uint32 kRunHitFlag = 0x2000;
constexpr f32 kBonkShake = 20.0f, kBonkHopAt = 0.1f, kBonkHopY = 10.0f, kBonkHopX = 4.0f;
constexpr f32 kBonkShakeFor = 0.2f, kBonkShakeScale = 0.1f, kBonkRestAt = 0.6f, kBonkWalkAfter = 0.5f;
constexpr int32 kRestFrame = 3;
constexpr f32 kTurtleSettleTime = 0.1f;
constexpr uint32 kHeavyHit = 0x400;
constexpr int32 kTurtleCauseLaunch = 26, kTurtleCauseBash = 34;
constexpr uint32 kAnswerCounts = 1, kAnswerShrug = 74, kAnswerFlip = 321, kAnswerHeavy = 65;
/// An attack that lands on this leaves the charge going (flag 0x80 without any of 0x70).
constexpr uint32 kPassThroughFlag = 0x80, kStopFlags = 0x70;
enum TurtleSound : int32 {
    kTurtleSound_Antic = 235,  // "EFFECT_HATRUZEZE_JAVELIN_LAUNCH"
    kTurtleSound_Run = 280,    // "EFFECT_VUDI_FLASK_SPIN"
    kTurtleSound_Bonk = 403,   // "EFFECT_DEVEDIDBUSH_LAND"
    kTurtleSound_Flip = 93,    // "EFFECT_BEETLE_FLIP"
};

bool TurtleTypeIn(int32 type, std::initializer_list<int32> list) {
    for (int32 t : list) {
        if (t == type) return true;
    }
    return false;
}

}  // namespace

bool TurtleEnemy::IsInEngageWindow(f32 dx, f32 dy, bool facingRight, f32 rangeX, f32 rangeY) {
    const f32 ax = std::fabs(dx);
    const bool ahead = facingRight ? dx >= 0.0f : dx <= 0.0f;
    return ahead && ax <= rangeX && ax > kTooClose && std::fabs(dy) <= rangeY;
}

uint32 TurtleEnemy::HitAnswer(const Blow& blow, bool clash, bool flipped, bool* requestsDeath) {
    if (requestsDeath) *requestsDeath = false;
    if (clash && blow.fromTurtle) return blow.headOn ? kAnswerCounts : 0u;
    if (TurtleTypeIn(blow.type, {7, 19, 20})) return kAnswerCounts;
    if (TurtleTypeIn(blow.type, {5, 34, 35}) && !blow.heavy) return kAnswerFlip;
    if (blow.type == 6 || blow.heavy) return kAnswerHeavy;
    if (TurtleTypeIn(blow.type, {4, 40}) && flipped && requestsDeath) *requestsDeath = true;
    return kAnswerShrug;
}

bool TurtleEnemy::Hurts(int32 type, bool heavy) { return heavy || TurtleTypeIn(type, {4, 6, 7, 19, 20, 40}); }

tbVector3 TurtleEnemy::FlipVelocity(int32 cause) {
    if (cause == kTurtleCauseBash) return tbVector3(10.0f, 16.0f, 0.0f);
    if (cause == kTurtleCauseLaunch) return tbVector3(4.0f, 19.0f, 0.0f);
    return tbVector3(4.0f, 12.0f, 0.0f);
}

TurtleEnemy::TurtleEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    bool idle = false;
    if (spawnPoint) {
        if (spawnPoint->HasProperty("ENGAGE_X"))
            m_engageX = spawnPoint->GetPropertyFloat("ENGAGE_X", 0.0f) * kTurtleTile;
        if (spawnPoint->HasProperty("ENGAGE_Y"))
            m_engageY = spawnPoint->GetPropertyFloat("ENGAGE_Y", 0.0f) * kTurtleTile;
        m_clash = spawnPoint->HasProperty("BUG_FIGHT") ? 1 : 0;
        idle = spawnPoint->HasProperty("IDLE");
    }
    m_spriteOffset = tbVector3(0.0f, -kTurtleHalf.y, kTurtleSpriteDepth);
    tbAnimComponent* anim = MakeSprite(kBundle, m_spriteOffset);
    anim->PlaySequence("walk", -1, 1.0f);
    tbPhysicsCharacterBox2D* body = MakeCharacter(position, &kTurtleHalf, kTurtleGravityFactor, kTurtlePriority, 0);
    if (body) {
        m_wind.SetTarget(body, kTurtleHalf.x, kTurtleHalf.y, kTurtleHalf.z);
        AddComponent(&m_wind, false);
    }
    m_shake.m_shakeX = 1;
    m_shake.m_shakeY = 1;
    m_combat.Init(env, anim, 1.0f, 2, 1);
    SetTouchAttack(false);
    m_combat.GetAttackData().SetAttacker(this);
    InitPhysics();
    if (facing.x < 0.0f) FaceLeft();
    m_state.SetState(idle ? kState_Idle : kState_Walk);
}

TurtleEnemy::~TurtleEnemy() {
    if (m_wind.GetTarget()) RemoveComponent(&m_wind);
}

uint32 TurtleEnemy::GetHitFlags(const AttackData& attack) {
    Blow blow{attack.GetType(), attack.HasFlags(kHeavyHit), false, false};
    if (const TurtleEnemy* other = dynamic_cast<const TurtleEnemy*>(attack.GetAttacker())) {
        blow.fromTurtle = true;
        blow.headOn =
            other->GetState() == kState_Run && GetState() == kState_Run && other->IsFacingLeft() != IsFacingLeft();
    }
    bool finish = false;
    const uint32 answer = HitAnswer(blow, m_clash != 0, GetState() == kState_Flipped, &finish);
    // A stomp on the upturned shell finishes it, and the shell still shrugs the stomp off.
    if (finish) m_state.SetState(kState_Death);
    return answer;
}

void TurtleEnemy::PrepareHit(AttackData& attack) {
    if (!Hurts(attack.GetType(), attack.HasFlags(kHeavyHit))) {
        attack.SetDamage(0.0f);
        return;
    }
    EnemyEntity::PrepareHit(attack);
}

void TurtleEnemy::Flip(const AttackData& attack) {
    m_flipCause = attack.GetType();
    if (attack.GetKnockbackDir().x > 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
    m_state.SetState(kState_Flipped, true);
}

void TurtleEnemy::OnDamaged(const AttackData& attack) {
    EnemyEntity::OnDamaged(attack);
    if (TurtleTypeIn(attack.GetType(), {5, 34, 35})) Flip(attack);
}

void TurtleEnemy::OnKilled(const AttackData& attack) {
    EnemyEntity::OnKilled(attack);
    if (TurtleTypeIn(attack.GetType(), {5, kTurtleCauseLaunch, 34, 35})) Flip(attack);
}

void TurtleEnemy::OnAttackLanded(CombatCore* target, uint32 flags) {
    EnemyEntity::OnAttackLanded(target, flags);
    if (GetState() == kState_Run && (!(flags & kPassThroughFlag) || (flags & kStopFlags))) {
        m_state.SetState(kState_Bonk);
    }
}

bool TurtleEnemy::ShouldEngage() {
    if (!GetTarget()) return false;
    const tbVector3 d = GetTargetPosition() - GetPosition();
    return IsInEngageWindow(d.x, d.y, !IsFacingLeft(), m_engageX, m_engageY);
}

void TurtleEnemy::OnEnterState() {
    m_pAnim->SetOffset(m_spriteOffset);
    m_combat.SetAttackMask(1);
    switch (m_state.GetState()) {
        case kState_Idle: m_pAnim->PlaySequence("idle", -1, 1.0f); break;
        case kState_Flipped: {
            m_combat.SetAttackMask(0);
            if (!m_upsideDown) {
                m_pAnim->PlaySequence("flipped", -1, 1.0f);
                FlipVertical();
                m_upsideDown = true;
            }
            tbVector3 v = FlipVelocity(m_flipCause);
            if (IsFacingRight()) v.x = -v.x;
            SetVelocity(v);
            PlaySound(kTurtleSound_Flip);
            SetGravity(kTurtleGravity);
            break;
        }
        case kState_Death:
            m_combat.SetAttackMask(0);
            m_combat.SetDefenseMask(0);
            m_pAnim->SetSpeed(0.0f);
            EnemyEntity::OnEnterState();
            break;
        case kState_Walk:
            m_pAnim->PlaySequence("walk", -1, 1.0f);
            SetGravity(kTurtleGravity);
            break;
        case kState_Antic:
            FaceTarget(0.0f);
            m_pAnim->PlaySequence("antic", -1, 1.0f);
            SetVelocityX(-ApplyFacing(kBackOffSpeed));
            PlaySound(kTurtleSound_Antic);
            break;
        case kState_Run:
            m_pAnim->PlaySequence("run", -1, 1.0f);
            SetVelocity(tbVector3(ApplyFacing(kTurtleChargeSpeed), 0.0f, 0.0f));
            SetGravity(0.0f);
            m_combat.SetAttackMask(1 | kRunAttackBit | (m_clash ? kClashAttackBit : 0u));
            m_combat.GetAttackData().AddFlags(kRunHitFlag);
            PlaySound(kTurtleSound_Run);
            break;
        case kState_Bonk:
            m_shake.SetMagnitude(kBonkShake);
            m_shake.SetDuration(kBonkShakeFor);
            SetVelocityX(0.0f);
            SetGravity(kTurtleGravity);
            PlaySound(kTurtleSound_Bonk);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void TurtleEnemy::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    if (m_turnCooldown > 0.0f) m_turnCooldown -= dt;
    switch (m_state.GetState()) {
        case kState_Idle:
            if (ShouldEngage()) m_state.SetState(kState_Antic);
            break;
        case kState_Flipped:
            if (m_pBody && m_pBody->IsTouchingAnyWall()) SetVelocityX(-GetVelocity().x);
            if ((t > kTurtleSettleTime && IsOnGround()) || IsBelowCameraBounds()) m_state.SetState(kState_Death);
            break;
        case kState_Walk:
            SetVelocityX(ApplyFacing(kTurtleWalkSpeed));
            if (m_turnCooldown <= 0.0f && IsOnGround() && IsWalkTurnDue(kTurtleTurn, true)) {
                FlipFacing();
                SetVelocityX(ApplyFacing(kTurtleWalkSpeed));
                m_turnCooldown = kTurtleTurn.cooldown;
            }
            if (ShouldEngage()) m_state.SetState(kState_Antic);
            break;
        case kState_Antic:
            if (t > kTurtleAnticTime) m_state.SetState(kState_Run);
            break;
        case kState_Run:
            SetVelocity(tbVector3(ApplyFacing(kTurtleChargeSpeed), 0.0f, 0.0f));
            if (IsTouchingWallAhead() || t > kRunTime || IsPastScreenEdge(ApplyFacing(1.0f), 0.0f)) {
                m_state.SetState(kState_Bonk);
            }
            break;
        case kState_Bonk: {
            const f32 before = t - dt;
            if (before < kBonkHopAt && t >= kBonkHopAt) {
                SetVelocity(tbVector3(-ApplyFacing(kBonkHopX), kBonkHopY, 0.0f));
            }
            if (t < kBonkShakeFor) {
                m_shake.Update(dt);
                m_pAnim->SetOffset(m_spriteOffset + m_shake.GetOffset() * kBonkShakeScale);
            } else {
                m_pAnim->SetOffset(m_spriteOffset);
            }
            if (before < kBonkRestAt && t >= kBonkRestAt) {
                m_pAnim->PlaySequence("walk", -1, 0.0f);
                m_pAnim->SetFrame(kRestFrame);
                SetVelocityX(0.0f);
            }
            if (t > kBonkShakeFor && IsOnGround()) SetVelocityX(0.0f);
            if (t > kBonkRestAt && t > kBonkShakeFor + kBonkWalkAfter && IsOnGround()) m_state.SetState(kState_Walk);
            break;
        }
        default: EnemyEntity::UpdateState(); break;
    }
}

void TurtleEnemy::OnExitState() {
    if (m_state.GetPreviousState() == kState_Run) {
        m_combat.SetAttackMask(1);
        m_combat.GetAttackData().RemoveFlags(kRunHitFlag);
    }
    EnemyEntity::OnExitState();
}
