#include "enemies/DudadiRaz.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/Explosion.h"
#include "enemies/WalkerTurnRule.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

const tbVector3 kDudadiRazSpriteOffset(0.0f, -0.9f, 2.0f);
const tbVector3 kDudadiRazHalf(0.9f, 0.9f, 1.0f);
constexpr f32 kDudadiRazGravityFactor = 1.0f;
constexpr uint32 kDudadiRazPriority = 5;
constexpr uint32 kDudadiRazCategory = 16;
constexpr uint32 kDudadiRazOwnFlags = 0x8418;
constexpr f32 kDudadiRazWindX = 0.9f, kDudadiRazWindY = 0.9f, kDudadiRazWindZ = 1.0f;
constexpr f32 kRunSpeed = 8.0f;
constexpr f32 kLeapSpeedX = 8.0f, kLeapSpeedY = 20.0f;
constexpr f32 kDudadiRazLeapDelay = 1.0f, kDudadiRazLeapReach = 5.2f;
constexpr f32 kDudadiRazSettleTime = 0.1f;
constexpr f32 kDudadiRazBurstRise = 0.3f;
constexpr int32 kBurstExplosionType = 1;
/// Rat, wind-up rat, scarab, turtle and spider share this turn.
constexpr WalkerTurnRule kDudadiRazTurn = {0.3f, 0.2f, 1.0f, 0.23333333f};
enum DudadiRazSound : int32 {
    kDudadiRazSound_Jump = 303,     // "EFFECT_DUDADIRAZ_JUMP"
    kDudadiRazSound_Die = 204,      // "EFFECT_FLYINGRAT_DIE"
    kDudadiRazSound_Explode = 200,  // "EFFECT_EXPLODE_MEDIUM"
};

/// Blows that knock the rat flying backward, and the one of them that bashes it further.
constexpr int32 kKnockBackTypes[] = {5, 26, 27, 32, 34, 35, 39, 43};
constexpr int32 kBashType = 34;
constexpr f32 kKnockSpeedX = 8.0f, kKnockSpeedY = 20.0f, kBashSpeedX = 16.0f, kBashSpeedY = 14.0f;
constexpr f32 kHeavySubKindFactor = 1.25f;
/// Blows that pop the rat straight up.
constexpr int32 kPopTypes[] = {4, 40};
constexpr f32 kPopSpeedY = 15.0f;
constexpr int32 kMoneyType = 10;

template <size_t N>
bool DudadiRazListed(const int32 (&list)[N], int32 type) {
    for (int32 t : list) {
        if (t == type) return true;
    }
    return false;
}

}  // namespace

DudadiRaz::Reaction DudadiRaz::ReactionFor(int32 attackType, int32 subKind, f32 knockX) {
    if (DudadiRazListed(kKnockBackTypes, attackType)) {
        Reaction r{kState_Knocked, true, tbVector3(-kKnockSpeedX, kKnockSpeedY, 0.0f), 0, 0};
        // It turns against the blow, so that "backward" is the way the blow pushes.
        if (knockX > 0.0f) r.face = -1;
        if (knockX < 0.0f) r.face = 1;
        if (attackType == kBashType) r.velocity = tbVector3(-kBashSpeedX, kBashSpeedY, 0.0f);
        if (subKind == 5 || subKind == 6) r.velocity.x *= kHeavySubKindFactor;
        return r;
    }
    if (DudadiRazListed(kPopTypes, attackType)) {
        return Reaction{kState_Knocked, true, tbVector3(0.0f, kPopSpeedY, 0.0f), 0, 0};
    }
    const uint32 flags = attackType == kMoneyType ? uint32(kDeath_BonusMoney) : 0u;
    return Reaction{kState_Death, false, tbVector3(), 0, flags};
}

DudadiRaz::DudadiRaz(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    if (spawnPoint) {
        m_updateSpawn = spawnPoint->HasProperty("UPDATESPAWN");
        if (spawnPoint->HasProperty("ROOM_LOCK")) m_roomLock = false;
        if (spawnPoint->HasProperty("CULLROOM")) SetCullMode(kCull_OnAreaChange);
    }
    m_state.SetState(kState_Run);
    tbAnimComponent* anim = MakeSprite(kBundle, kDudadiRazSpriteOffset);
    anim->PlaySequence("run", -1, 1.0f);
    tbPhysicsCharacterBox2D* body =
        MakeCharacter(position, &kDudadiRazHalf, kDudadiRazGravityFactor, kDudadiRazPriority, kDudadiRazCategory);
    if (body) {
        m_wind.SetTarget(body, kDudadiRazWindX, kDudadiRazWindY, kDudadiRazWindZ);
        AddComponent(&m_wind, false);
    }
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    m_combat.Init(env, anim, 1.0f, 2, 1);
    m_combat.SetRoundUpDamage(true);
    SetTouchAttack(false);
    m_combat.GetAttackData().SetAttacker(this);
    AddEnemyFlags(kDudadiRazOwnFlags);
    InitPhysics();
    if (facing.x < 0.0f) FaceLeft();
}

DudadiRaz::~DudadiRaz() {
    RemoveComponent(&m_lightningFlash);
    if (m_wind.GetTarget()) RemoveComponent(&m_wind);
}

bool DudadiRaz::IsKingCampaign() const { return g_saveSlot.uPlayerType == kPlayerType_Zova; }

void DudadiRaz::Throw(const tbVector3& velocity) {
    m_combat.SetDead(true);
    m_state.SetState(kState_Knocked, true);
    SetVelocity(velocity);
}

void DudadiRaz::OnKilled(const AttackData& attack) {
    if (!m_combat.IsDead()) EnemyEntity::OnKilled(attack);
    PlaySound(kDudadiRazSound_Die);
    m_combat.SetDead(true);
    const Reaction r = ReactionFor(attack.GetType(), attack.GetSubKind(), attack.GetKnockbackDir().x);
    m_uDeathFlags |= r.deathFlags;
    if (r.face < 0) FaceLeft();
    if (r.face > 0) FaceRight();
    if (r.setVelocity) SetVelocity(tbVector3(ApplyFacing(r.velocity.x), r.velocity.y, r.velocity.z));
    m_state.SetState(r.state, true);
}

bool DudadiRaz::IsHeroInLeapReach() {
    if (!GetTarget()) return false;
    const tbVector3 hero = GetTargetPosition(), p = GetPosition();
    return IsFacingTarget() && std::fabs(hero.x - p.x) <= kDudadiRazLeapReach && hero.y >= p.y;
}

void DudadiRaz::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Death:
            EnemyEntity::OnEnterState();
            if (m_uDeathFlags & kDeath_BonusMoney) {
                SpawnDeathEffect();
            } else {
                ExplosionPatternDef burst(GetEnv(), GetPosition() + tbVector3(0.0f, kDudadiRazBurstRise, 0.0f),
                                          kBurstExplosionType);
                burst.hasAttack = false;
                burst.hitsEnemies = false;
                Explosion::SpawnCluster(burst);
                PlaySound(kDudadiRazSound_Explode);
            }
            break;
        case kState_Run: m_pAnim->PlaySequence("run", -1, 1.0f); break;
        case kState_Leap:
            m_pAnim->PlaySequence("jump", -1, 1.0f);
            PlaySound(kDudadiRazSound_Jump);
            SetVelocity(tbVector3(ApplyFacing(kLeapSpeedX), kLeapSpeedY, 0.0f));
            break;
        case kState_Knocked:
            m_pAnim->PlaySequence("jump", -1, 0.0f, true);
            m_combat.SetAttackMask(0);
            break;
        case kState_Fall:
            SetVelocityX(0.0f);
            m_pAnim->PlaySequence("jump", -1, 1.0f);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void DudadiRaz::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_turnCooldown > 0.0f) m_turnCooldown -= dt;
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Stunned:
            if ((t > kDudadiRazSettleTime &&
                 (IsOnGround() || (IsKingCampaign() && m_pBody && m_pBody->HasContact()))) ||
                IsBelowCameraBounds()) {
                m_state.SetState(kState_Death);
            } else {
                EnemyEntity::UpdateState();
            }
            break;
        case kState_Run:
            if (m_updateSpawn) {
                if (tbSpawnPoint* point = GetSpawnPoint()) {
                    tbVector3 at = point->GetPosition();
                    at.x = GetPosition().x;
                    point->SetPosition(at);
                }
            }
            if (!IsOnGround()) {
                m_state.SetState(kState_Fall);
                break;
            }
            if (t > kDudadiRazLeapDelay && IsHeroInLeapReach()) {
                m_state.SetState(kState_Leap);
                break;
            }
            if (m_turnCooldown <= 0.0f && IsWalkTurnDue(kDudadiRazTurn, m_roomLock)) {
                FlipFacing();
                m_turnCooldown = kDudadiRazTurn.cooldown;
            }
            SetVelocityX(ApplyFacing(kRunSpeed));
            break;
        case kState_Leap:
            if (m_roomLock && IsLeavingCameraBounds(ApplyFacing(1.0f))) SetVelocityX(0.0f);
            if (IsOnGround() && GetVelocity().y <= 0.0f) m_state.SetState(kState_Run);
            break;
        case kState_Knocked:
            if (IsKingCampaign() && t > kDudadiRazSettleTime && m_pBody && m_pBody->IsTouchingAnyWall()) {
                m_state.SetState(kState_Death);
            } else if (IsOnGround() && GetVelocity().y <= 0.0f) {
                m_state.SetState(kState_Death);
            }
            break;
        case kState_Fall:
            if (IsOnGround()) m_state.SetState(kState_Run);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void DudadiRaz::OnExitState() {
    if (m_state.GetPreviousState() == kState_Run) m_updateSpawn = false;
    EnemyEntity::OnExitState();
}
