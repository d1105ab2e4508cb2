#include "enemies/ZombieEnemy.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/DebrisEffect.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kZombieSpriteOffset(0.0f, 0.0f, 2.0f);
constexpr uint32 kZombiePriority = 3, kZombieCategory = 16, kZombieMask = 0x82C7;
constexpr f32 kZombieGravity = -96.0f;
constexpr uint32 kZombieFlags = 0x12, kZombieKingFlags = 0x80000;
constexpr f32 kZombieTile = 1.6f;
constexpr f32 kWakeX = 12.0f, kGiveUpX = 11.2f, kZombieHighAbove = 3.2f, kNoTurn = 0.8f;
constexpr f32 kWalkSlow = 2.4f, kWalkFast = 3.5f, kStrollSpeed = 2.4f;
constexpr f32 kLaunchSpeed = 48.0f, kRiseHigh = 32.0f, kRiseLow = 20.0f, kAirHigh = 8.4f, kAirLow = 11.0f;
constexpr f32 kRiseEnd = 5.0f, kZombieFallStart = -1.0f;
constexpr f32 kAnticTime = 0.6666667f, kZombieLaunchTime = 1.0f / 60.0f, kEmergeSoundTime = 0.46666667f;
constexpr f32 kHitWalkCap = 0.4f;
constexpr int32 kTombFrame = 3;
// Reach of the leap: |dx| from 0.8 to 8.0, dy from -12.8 to 4.8.
constexpr f32 kLeapNear = 0.8f, kLeapFar = 8.0f, kLeapBelow = -12.8f, kLeapAbove = 4.8f;

enum ZombieSound : int32 {
    kZombieSound_Die = 276,
    kZombieSound_Swing = 130,
    kZombieSound_Jump = 198,
    kZombieSound_Emerge = 832,
    kZombieSound_Sand = 116,
};

}  // namespace

int32 ZombieEnemy::LandingState(uint32 draw) {
    switch (draw % 7) {
        case 0: return kZombieState_Pause;
        case 1: return kZombieState_Antic;
        default: return kZombieState_Walk;
    }
}

ZombieEnemy::ZombieEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position), m_knockback(nullptr, 0.0f, 0.0f), m_lightningFlash(this) {
    SetTypeKey(kTypeKey);
    bool startOut = false;
    if (spawnPoint) {
        startOut = spawnPoint->HasProperty("startOut");
        m_tombShow = spawnPoint->HasProperty("tombShow");
        const f32 appear = spawnPoint->GetPropertyFloat("appearTime", -1.0f);
        if (appear >= 0.0f) m_appearTime = appear;
        m_onExitRange = spawnPoint->GetPropertyBool("onExitRange");
        const f32 tiles = spawnPoint->GetPropertyFloat("tileRange", 0.0f);
        if (tiles != 0.0f) m_boxX = tiles * kZombieTile;
        const f32 tilesY = spawnPoint->GetPropertyFloat("tileRangeY", 0.0f);
        if (tilesY != 0.0f) m_boxY = tilesY * kZombieTile;
    }
    m_state.SetState(startOut ? kZombieState_Idle : kZombieState_Buried);
    tbAnimComponent* anim = MakeSprite(kBundle, kZombieSpriteOffset);
    anim->PlaySequence("idle", -1, 1.0f, true);
    SetPalette(uint16(kPalette));
    if (PaletteManager::Exists()) {
        if (const tbTexture* palette = PaletteManager::GetInstance()->GetPalette(kPalette, true))
            anim->SetOverridePalette(palette);
    }
    MakeCharacter(position, nullptr, 1.0f, kZombiePriority, kZombieCategory);
    if (m_pBody) {
        m_pBody->SetCollisionFilter(kZombieCategory, kZombieMask);
        m_pBody->SetFriction(1.0f);
    }
    SetGravity(startOut ? kZombieGravity : 0.0f);
    m_combat.Init(env, anim, g_saveSlot.uPlayerType == kPlayerType_Zova ? 4.0f : 6.0f, 2, 1);
    SetTouchAttack(false);
    m_knockback.SetTargets(env, m_pBody);
    AddComponent(&m_knockback, false);
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    SetEnemyFlags(kZombieFlags | (g_saveSlot.uPlayerType == kPlayerType_Zova ? kZombieKingFlags : 0u));
    DrawJumpCooldown();
    if (scale.x < 0.0f) FaceLeft();
    InitPhysics();
}

ZombieEnemy::~ZombieEnemy() {
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_knockback);
}

void ZombieEnemy::DrawJumpCooldown() { m_jumpCooldown = 0.33333334f + tbRandom::UnitF() * 2.3333335f; }

void ZombieEnemy::SetWalkTime() { m_walkTime = 1.0f + tbRandom::UnitF() * 2.0f; }

bool ZombieEnemy::TryJump(f32 dx, f32 dy) {
    const f32 ax = std::fabs(dx);
    if (m_jumpCooldown > 0.0f || ax < kLeapNear || ax > kLeapFar || dy < kLeapBelow || dy > kLeapAbove) return false;
    m_state.SetState(kZombieState_Antic);
    DrawJumpCooldown();
    return true;
}

bool ZombieEnemy::IsTargetHigh() { return GetTarget() && GetTargetPosition().y - GetPosition().y > kZombieHighAbove; }

bool ZombieEnemy::FallCheck() {
    if (GetVelocity().y > kZombieFallStart) return false;
    m_state.SetState(kZombieState_Fall);
    return true;
}

void ZombieEnemy::Turn() {
    if (IsFacingLeft())
        FaceRight();
    else
        FaceLeft();
}

void ZombieEnemy::AppearStep() {
    if (m_appearTime > 0.0f) {
        m_state.SetState(kZombieState_WaitAppear);
        return;
    }
    if (!m_tombShow) FaceTarget(0.0f);
    m_state.SetState(kZombieState_Emerge);
}

void ZombieEnemy::HideBuried() {
    m_combat.SetDefenseMask(0);
    if (m_tombShow) {
        m_pAnim->SetVisible(true);
        m_pAnim->PlaySequence("riseFromGround", 1, 0.0f, true);
        m_pAnim->SetFrame(kTombFrame);
    } else {
        m_pAnim->SetVisible(false);
    }
    m_combat.SetAttackEnabled(false);
}

void ZombieEnemy::OnDamaged(const AttackData& attack) {
    EnemyEntity::OnDamaged(attack);
    StartHitStop(0.0f);
    if (m_walkTime > kHitWalkCap) m_walkTime = kHitWalkCap;
    const int32 state = m_state.GetState();
    if (state == kZombieState_Antic) m_state.SetState(kZombieState_Launch);
    if (state == kZombieState_Idle) m_state.SetState(kZombieState_Walk);
}

void ZombieEnemy::OnEnterState() {
    tbAnimComponent* anim = m_pAnim;
    switch (m_state.GetState()) {
        case kZombieState_Idle: anim->PlaySequence("idle", -1, 1.0f); break;
        case kState_Death:
            anim->SetSpeed(0.0f);
            PlaySound(kZombieSound_Die);
            EnemyEntity::OnEnterState();
            break;
        case kZombieState_Walk:
            FaceTarget(0.0f);
            anim->PlaySequence("walk", -1, 1.0f);
            if (m_state.GetPreviousState() == kZombieState_Idle) m_walkDir = ApplyFacing(1.0f);
            SetWalkTime();
            break;
        case kZombieState_Pause:
            anim->PlaySequence("idle", -1, 1.0f);
            m_pauseTime = 0.5f + tbRandom::UnitF();
            break;
        case kZombieState_Antic:
            anim->PlaySequence("idle", -1, 1.0f);
            m_highJump = false;
            break;
        case kZombieState_Launch: break;
        case kZombieState_Rise: {
            SetVelocity(tbVector3());
            anim->PlaySequence("jumpRise", -1, 1.0f, true);
            if (IsTargetHigh()) m_highJump = true;
            AttackDef touch = m_combat.GetAttackData().GetDef();
            touch.m_damage = 2.0f;
            m_combat.SetAttack(touch);
            SetVelocityY(m_highJump ? kRiseHigh : kRiseLow);
            PlaySound(kZombieSound_Jump);
            m_walkDir = ApplyFacing(1.0f);
            break;
        }
        case kZombieState_Fall: {
            if (m_state.GetPreviousState() == kZombieState_Rise) {
                anim->PlaySequence("jumpFallIntro", 1, 1.0f, true);
                PlaySound(kZombieSound_Swing);
            } else {
                anim->PlaySequence("jumpFall", -1, 1.0f);
            }
            AttackDef touch = m_combat.GetAttackData().GetDef();
            touch.m_damage = 2.0f;
            m_combat.SetAttack(touch);
            break;
        }
        case kZombieState_Emerge: {
            anim->SetVisible(true);
            if (GetEnv()) DebrisEffect::SpawnGraveBones(GetEnv(), GetPosition() - tbVector3(0.0f, 0.9f, 0.0f), 0.0f);
            if (m_tombShow) {
                anim->SetSpeed(1.0f);
            } else {
                anim->PlaySequence("riseFromGround", 1, 1.0f, true);
            }
            PlaySound(kZombieSound_Emerge);
            m_combat.SetDefenseMask(2);
            AttackDef touch = m_combat.GetAttackData().GetDef();
            touch.m_damage = 2.0f;
            m_combat.SetAttack(touch);
            tbVector3 offset = anim->GetOffset();
            offset.z = kZombieSpriteOffset.z;
            anim->SetOffset(offset);
            if (m_pBody) m_pBody->SetCollisionFilter(kZombieCategory, kZombieMask);
            m_combat.SetAttackEnabled(true);
            break;
        }
        case kZombieState_Stroll: anim->PlaySequence("walk", -1, 1.0f); break;
        case kZombieState_Buried:
        case kZombieState_WaitExit:
        case kZombieState_WaitAppear: HideBuried(); break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void ZombieEnemy::OnExitState() {
    // The state component has already switched: the state being left is the previous one.
    const int32 left = m_state.GetPreviousState();
    SetTouchAttack(left != kZombieState_Fall);
    if (left == kZombieState_Emerge) SetGravity(kZombieGravity);
    EnemyEntity::OnExitState();
}

void ZombieEnemy::UpdateIdle() {
    if (GetTarget() && IsTargetInRangeX(kWakeX, false)) {
        m_state.SetState(kZombieState_Walk);
        return;
    }
    FallCheck();
}

void ZombieEnemy::UpdateWalk(const f32 dt) {
    m_jumpCooldown -= dt;
    m_walkTime -= dt;
    const bool facingTarget = !GetTarget() || IsFacingTarget();
    const bool blocked = IsTouchingWallAhead() || IsLeavingCameraBounds(ApplyFacing(1.0f));
    bool stand = false;
    if (blocked) {
        if (!facingTarget) {
            FaceTarget(0.0f);
            SetWalkTime();
        } else {
            stand = true;
        }
    }
    if (GetTarget()) {
        const tbVector3 v = GetVectorFromTarget();
        if (TryJump(v.x, v.y)) return;
    }
    const f32 speed = m_pAnim->GetBoolNode("moveUp", false) ? kWalkFast : kWalkSlow;
    const bool frozen = GetHitStopTime() > 0.0f || m_fSavedHitStopTime > 0.0f;
    SetVelocityX(stand || frozen ? 0.0f : ApplyFacing(speed));
    if (GetTarget() && !IsFacingTarget() && (m_walkTime <= 0.0f || std::fabs(GetVectorFromTarget().x) >= kGiveUpX)) {
        FaceTarget(0.0f);
        SetWalkTime();
    }
    FallCheck();
}

void ZombieEnemy::UpdatePause(const f32 t) {
    SetVelocityX(0.0f);
    if (t >= m_pauseTime || (GetTarget() && std::fabs(GetVectorFromTarget().x) >= kGiveUpX)) {
        m_state.SetState(kZombieState_Walk);
        return;
    }
    FallCheck();
}

void ZombieEnemy::UpdateFall(const f32 t) {
    if (m_pAnim->HasFinished("jumpFallIntro")) m_pAnim->PlaySequence("jumpFall", -1, 1.0f);
    if (m_state.GetPreviousState() != kZombieState_Rise) SetVelocityX(0.0f);
    if (ApplyAirborneRules(false)) {
        m_state.SetState(kState_Death);
    } else if (IsOnGround() && t > 0.0f) {
        SetVelocityX(0.0f);
        m_state.SetState(LandingState(tbRandom::Next()));
    }
}

void ZombieEnemy::UpdateStroll(const f32 dt) {
    m_jumpCooldown -= dt;
    if (GetTarget()) {
        const tbVector3 v = GetVectorFromTarget();
        if (TryJump(v.x, v.y)) return;
    }
    SetVelocityX(ApplyFacing(kStrollSpeed));
    if (IsTouchingWallAhead()) Turn();
}

void ZombieEnemy::UpdateBuried() {
    if (gkEnvPlayer* player = PlayerUtil::FindActivePlayerInRange(GetPosition(), m_boxX, m_boxY, false)) {
        SetTarget(player);
        if (m_onExitRange) {
            m_state.SetState(kZombieState_WaitExit);
        } else {
            AppearStep();
        }
    }
}

void ZombieEnemy::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kZombieState_Idle: UpdateIdle(); break;
        case kZombieState_Walk: UpdateWalk(dt); break;
        case kZombieState_Pause: UpdatePause(t); break;
        case kZombieState_Antic:
            SetVelocityX(0.0f);
            FaceTarget(kNoTurn);
            if (IsTargetHigh()) m_highJump = true;
            if (t >= kAnticTime) m_state.SetState(kZombieState_Launch);
            break;
        case kZombieState_Launch:
            SetVelocityY(kLaunchSpeed);
            if (t >= kZombieLaunchTime) m_state.SetState(kZombieState_Rise);
            break;
        case kZombieState_Rise:
            SetVelocityX(ApplyFacing(m_highJump ? kAirHigh : kAirLow));
            if (GetVelocity().y <= kRiseEnd) {
                m_state.SetState(kZombieState_Fall);
            } else if (IsOnGround() && t > 0.15f) {
                m_state.SetState(kZombieState_Walk);
            }
            break;
        case kZombieState_Fall: UpdateFall(t); break;
        case kZombieState_Emerge:
            if (m_state.PassedTime(kEmergeSoundTime)) PlaySound(kZombieSound_Sand);
            if (m_pAnim->HasFinished("riseFromGround")) m_state.SetState(kZombieState_Walk);
            break;
        case kZombieState_Stroll: UpdateStroll(dt); break;
        case kZombieState_Buried: UpdateBuried(); break;
        case kZombieState_WaitExit:
            if (!PlayerUtil::FindActivePlayerInRange(GetPosition(), m_boxX, m_boxY, false)) AppearStep();
            break;
        case kZombieState_WaitAppear:
            if (t >= m_appearTime) {
                FaceTarget(0.0f);
                m_state.SetState(kZombieState_Emerge);
            }
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
