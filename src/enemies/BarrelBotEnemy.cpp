#include "enemies/BarrelBotEnemy.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "pickups/PickupUtil.h"
#include "framework/gkEnvPlayer.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr uint32 kBarrelBotEnemyPriority = 5, kBarrelBotEnemyCategory = kPhysCategory_Enemy;
constexpr int32 kBarrelBotEnemyPlayerTypeKey = 1;
constexpr uint32 kBarrelBotEnemyHit_Damage = 0x1, kBarrelBotEnemyHit_Deflect = 34;
constexpr int32 kBarrelBotEnemyType_Down = 4, kBarrelBotEnemyType_KingDown = 40;
constexpr f32 kBarrelBotEnemyTile = 1.6f;
constexpr f32 kChargeRise = 20.0f, kChargeBackOff = 4.0f, kChargeRushFrom = 0.2f;
constexpr f32 kBarrelBotEnemyRushAnimSpeed = 2.0f, kBarrelBotEnemyBackOffAnimSpeed = -1.0f;
constexpr f32 kTurnAfter = 1.3f, kTurnTargetDistance = 8.0f;
constexpr f32 kEngageMin = 1.6f, kEngageMax = 12.8f, kEngageHeight = 3.2f;
constexpr uint32 kChargeCurve = 16, kKnockCurve = 17;
constexpr f32 kBarrelBotEnemyChargeTime = 0.5f, kBarrelBotEnemyKnockTime = 0.3667f, kBarrelBotEnemyKnockPush = 33.0f;
constexpr f32 kKnockCooldown = 0.25f;
constexpr f32 kBarrelBotEnemyTurnPause = 0.1167f, kBarrelBotEnemyChargeTurnPause = 0.2333f,
              kBarrelBotEnemyTurnBrake = 75.0f;
constexpr f32 kBarrelBotEnemyLedgeDepth = 0.3f, kBarrelBotEnemyKnockLedgeOffset = 0.2f;
constexpr f32 kWakeHeight = 4.8f;
enum BarrelBotEnemySound : int32 { kBarrelBotEnemySound_Zap = 447 };

}  // namespace

BarrelBotEnemy::BarrelBotEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extent)
    : EnemyEntity(env, spawnPoint, position) {
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, 0.0f, 2.0f));
    anim->PlaySequence("move", -1, 1.0f, true);
    MakeCharacter(position, nullptr, 1.0f, kBarrelBotEnemyPriority, kBarrelBotEnemyCategory);
    m_combat.Init(env, anim, 3.0f, 2, 1);
    m_combat.SetRoundUpDamage(true);
    SetTouchAttack(false);
    AddEnemyFlags(kEnemyFlag_DoublePuff);
    if (extent.x < 0.0f) FaceLeft();
    SetPalette(kPaletteIndex);
    SetCullModeFromSpawn();
    InitPhysics();
    SetVelocity(tbVector3());
    SetTypeKey(kTypeKey);
    m_home = GetPosition();
    m_turnX = m_home.x;
    bool sleep = false;
    if (spawnPoint) {
        m_walkSpeed = spawnPoint->GetPropertyFloat("VEL_X", m_walkSpeed);
        m_edge = spawnPoint->HasProperty("EDGE");
        m_wakeTime = spawnPoint->GetPropertyFloat("WAKE_TIME", 0.0f);
        m_wakeRange = spawnPoint->GetPropertyFloat("WAKE_RANGE_X", 0.0f);
        m_patrolRange = spawnPoint->GetPropertyFloat("PATROL_X", 0.0f) * kBarrelBotEnemyTile;
        m_patrolOffset = spawnPoint->GetPropertyFloat("PATROL_OFFSET_X", 0.0f);
        if (spawnPoint->HasProperty("NO_ENGAGE")) m_engage = false;
        sleep = spawnPoint->HasProperty("SLEEP");
    }
    m_state.SetState((m_wakeTime > 0.0f || m_wakeRange > 0.0f || sleep) ? kBarrel_Off : kBarrel_Patrol);
}

bool BarrelBotEnemy::IsKingBlow(const AttackData& attack) const {
    const tbActor* attacker = attack.GetAttacker();
    if (!attacker || attacker->GetTypeKey() != kBarrelBotEnemyPlayerTypeKey) return false;
    const gkEnvPlayer* player = PickupUtil::FindPlayerOf(attacker);
    return player && player->GetCharacterType() == kKingHeroType && player->GetPlayerState() == kKingBlowState &&
           attacker->GetPosition().y <= GetPosition().y + kKingBlowHeight;
}

uint32 BarrelBotEnemy::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kState_Death) return EnemyEntity::GetHitFlags(attack);
    const int32 type = attack.GetType();
    // Ordinary blows still knock it back and set it charging; PrepareHit takes their damage.
    if (type != kBarrelBotEnemyType_Down && type != kBarrelBotEnemyType_KingDown) return kBarrelBotEnemyHit_Damage;
    return IsKingBlow(attack) ? EnemyEntity::GetHitFlags(attack) : kBarrelBotEnemyHit_Deflect;
}

void BarrelBotEnemy::PrepareHit(AttackData& attack) {
    EnemyEntity::PrepareHit(attack);
    const int32 type = attack.GetType();
    if (!((type == kBarrelBotEnemyType_Down || type == kBarrelBotEnemyType_KingDown) && IsKingBlow(attack)))
        attack.SetDamage(0.0f);
}

void BarrelBotEnemy::OnDamaged(const AttackData& attack) {
    EnemyEntity::OnDamaged(attack);
    if (m_state.GetState() == kState_Death) return;
    m_state.SetState(kBarrel_KnockBack, true);
    FaceTowardX(attack.GetOrigin().x);
    const bool pushedLeft = attack.GetKnockbackDir().x < 0.0f || attack.GetOrigin().x > GetPosition().x;
    SetVelocity(tbVector3(pushedLeft ? -kKnockSpeed : kKnockSpeed, 0.0f, 0.0f));
}

void BarrelBotEnemy::OnInvulnerabilityHit(const AttackData& attack) {
    (void)attack;
    if (m_state.GetState() == kBarrel_Off) m_state.SetState(kBarrel_SwitchOn);
}

bool BarrelBotEnemy::IsTurnDue() const {
    if (!IsOnGround()) return false;
    return (m_edge && TestCollisionAhead(kBarrelBotEnemyLedgeDepth, 0.0f)) || IsTouchingWallAhead() ||
           IsLeavingCameraBounds(ApplyFacing(1.0f));
}

void BarrelBotEnemy::StartTurn() {
    m_turnX = GetPosition().x;
    m_walkTime = 0.0f;
    m_state.SetState(kBarrel_Turn);
}

void BarrelBotEnemy::OnEnterState() {
    switch (m_state.GetState()) {
        case kBarrel_Patrol:
            m_pAnim->PlaySequence("move", -1, 1.0f);
            if (m_state.GetPreviousState() == kBarrel_Turn) FlipFacing();
            break;
        case kBarrel_KnockBack:
            if (m_state.GetPreviousState() == kBarrel_Off) {
                m_pAnim->PlaySequence("turnOnHit", 1, 1.0f, true);
            } else if (!m_pAnim->IsPlaying("turnOn")) {
                m_pAnim->PlaySequence("idle", -1, 1.0f);
            }
            m_knockTween.Start(kKnockCurve, kBarrelBotEnemyKnockTime);
            m_knockStopped = false;
            if (m_engage) {
                if (!m_charging) PlaySound(kBarrelBotEnemySound_Zap);
                m_engageCooldown = kKnockCooldown;
                m_charging = true;
            }
            break;
        case kBarrel_Turn:
            m_pAnim->PlaySequence("turn", 1, 1.0f, true);
            if (!m_charging) SetVelocityX(0.0f);
            break;
        case kBarrel_SwitchOn:
            PlaySound(kBarrelBotEnemySound_Zap);
            m_pAnim->PlaySequence("turnOn", 1, 1.0f, true);
            if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration.x = 0.0f;
            break;
        case kBarrel_Off: m_pAnim->PlaySequence("powerOff", -1, 1.0f, true); break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void BarrelBotEnemy::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kBarrel_Patrol: UpdatePatrol(dt); break;
        case kBarrel_KnockBack: UpdateKnockBack(dt, t); break;
        case kBarrel_Turn: UpdateTurn(dt, t); break;
        case kBarrel_SwitchOn:
            SetVelocityX(0.0f);
            if (m_pAnim->HasFinished("turnOn")) m_state.SetState(kBarrel_Patrol);
            break;
        case kBarrel_Off: {
            const tbVector3 fromTarget = GetVectorFromTarget();
            if ((m_wakeTime > 0.0f && t > m_wakeTime) ||
                (GetTarget() && std::fabs(fromTarget.y) <= kWakeHeight && std::fabs(fromTarget.x) <= m_wakeRange)) {
                m_state.SetState(kBarrel_SwitchOn);
            }
            break;
        }
        default: EnemyEntity::UpdateState(); break;
    }
    if (IsBelowCameraBounds() && m_state.GetState() != kState_Death) m_state.SetState(kState_Death);
}

// The patrol walks, or runs its charge's back-off and rush; it turns where it must or toward a
// target behind it, starts a charge at a target ahead in reach, and keeps to its range.
void BarrelBotEnemy::UpdatePatrol(const f32 dt) {
    if (m_charging) {
        m_chargeTween.Update(dt);
        const f32 rise = m_chargeTween.IsDone() ? 1.0f : m_chargeTween.m_value;
        SetVelocityX(ApplyFacing(rise * kChargeRise - kChargeBackOff));
        const f32 speed = rise > kChargeRushFrom ? kBarrelBotEnemyRushAnimSpeed : kBarrelBotEnemyBackOffAnimSpeed;
        if ((speed > 0.0f) != (m_lastAnimSpeed > 0.0f)) m_pAnim->SetFrameElapsed(0.0f);
        m_pAnim->SetSpeed(speed);
        m_lastAnimSpeed = speed;
    } else {
        if (m_engageCooldown > 0.0f) m_engageCooldown -= dt;
        SetVelocityX(ApplyFacing(m_walkSpeed));
    }
    m_walkTime += dt;
    if (IsTurnDue()) {
        StartTurn();
        return;
    }
    const tbVector3 fromTarget = GetVectorFromTarget();
    if (m_walkTime > kTurnAfter && GetTarget() && !IsFacingTarget() && std::fabs(fromTarget.x) >= kTurnTargetDistance &&
        (m_patrolRange == 0.0f || m_charging)) {
        StartTurn();
        return;
    }
    const f32 dx = std::fabs(fromTarget.x);
    if (!m_charging && m_engage && m_chargeTween.IsDone() && GetTarget() && dx >= kEngageMin && dx <= kEngageMax &&
        IsFacingTarget() && std::fabs(fromTarget.y) <= kEngageHeight && m_engageCooldown <= 0.0f) {
        PlaySound(kBarrelBotEnemySound_Zap);
        m_charging = true;
        m_chargeTween.Start(kChargeCurve, kBarrelBotEnemyChargeTime);
    }
    const tbVector3 p = GetPosition();
    if (m_patrolRange > 0.0f && !m_charging && p.y >= m_home.y - kBarrelBotEnemyTile) {
        const f32 centre = m_home.x + m_patrolOffset * m_patrolRange;
        if (std::fabs(p.x - centre) >= m_patrolRange && !IsFacingX(centre)) StartTurn();
    }
}

// A knock back slides off on the ground and stops at a ledge or a wall.
void BarrelBotEnemy::UpdateKnockBack(const f32 dt, const f32 t) {
    if (m_knockStopped) SetVelocityX(0.0f);
    if (!IsOnGround() || GetVelocity().y > 0.0f) return;
    const f32 vx = GetVelocity().x;
    if (m_knockStopped || TestCollisionAt(kBarrelBotEnemyLedgeDepth, ApplyFacing(-kBarrelBotEnemyKnockLedgeOffset)) ||
        (m_pBody && m_pBody->IsBlockedHorizontally(vx))) {
        SetVelocityX(0.0f);
        m_knockStopped = true;
    } else {
        m_knockTween.Update(dt);
        SetVelocityX(ApplyFacing(-(1.0f - m_knockTween.m_value) * kBarrelBotEnemyKnockPush));
    }
    if (t > kBarrelBotEnemyKnockTime) m_state.SetState(kBarrel_Patrol);
}

// A charge's turn brakes to a stop first, at once where a ledge or the view's edge is ahead.
void BarrelBotEnemy::UpdateTurn(const f32 dt, const f32 t) {
    const f32 pause = m_charging ? kBarrelBotEnemyChargeTurnPause : kBarrelBotEnemyTurnPause;
    if (m_charging) {
        const f32 vx = GetVelocity().x + ApplyFacing(-kBarrelBotEnemyTurnBrake * dt);
        const bool against = !IsFacingDirection(vx) && vx != 0.0f;
        const bool blocked =
            (m_edge && TestCollisionAhead(kBarrelBotEnemyLedgeDepth, 0.0f)) || IsLeavingCameraBounds(ApplyFacing(1.0f));
        SetVelocityX((against || blocked) ? 0.0f : vx);
    }
    if (t > pause) m_state.SetState(kBarrel_Patrol);
}
