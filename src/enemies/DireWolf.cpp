#include "enemies/DireWolf.h"

#include <cmath>
#include <initializer_list>

#include "anim/tbAnimComponent.h"
#include "core/tbRandomStream.h"
#include "effects/AnimEffect.h"
#include "enemies/DireWolfProj.h"
#include "framework/PaletteManager.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kDireWolfPriority = 5;
constexpr f32 kDireWolfGravityFactor = 1.5f;
constexpr f32 kDireWolfWindFactor = 0.9f;
constexpr f32 kFireRangeX = 12.8f;
constexpr f32 kTurnDistance = 1.6f;
constexpr f32 kTurnSpeed = -25.125f;
constexpr f32 kHowlMargin = 3.0f, kHowlVolume = 0.4f, kHowlPitch = -0.03f;
constexpr f32 kHowlFirst = 1.0f, kHowlFirstSpread = 9.0f, kHowlBase = 5.0f, kHowlSpread = 7.0f;
constexpr f32 kDireWolfLedgeDepth = 2.0f;
constexpr f32 kSlowLook = 2.5f, kMidLook = 4.0f, kFastLook = 7.0f, kSlowSpeed = 8.375f, kMidSpeed = 11.725f;
constexpr f32 kShootTime = 1.0f;
constexpr f32 kPointReach = 0.8f;
constexpr f32 kHowlTime = 2.0f, kWaitTime = 2.0f, kWaitRange = 8.0f;
constexpr f32 kTurnBoostAnimSpeed = 1.5f;
constexpr f32 kPoofOffset = 0.8f;
constexpr f32 kDireWolfFrontDepth = 2.1f, kDireWolfBackDepth = -0.5f, kDireWolfDepthSplit = 2.0f;
enum DireWolfSound : int32 { kDireWolfSound_Howl = 454 };
constexpr uint32 kHowlSeed = 0x484f574cu;

}  // namespace

tbRandomStream& DireWolf::HowlStream() {
    // A fixed seed rather than the clock's: the howls of a run follow from the run alone.
    static tbRandomStream s_howls(kHowlSeed);
    return s_howls;
}

void DireWolf::ResetHowlStream() { HowlStream().Seed(kHowlSeed); }

DireWolf::DireWolf(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position) {
    m_state.SetState(kWolfState_Run);
    if (spawnPoint) {
        m_fire = spawnPoint->HasProperty("FIRE");
        m_keepFacing = spawnPoint->HasProperty("FACING");
        m_edgeProbe = spawnPoint->HasProperty("EDGE");
        m_fireMin = spawnPoint->GetPropertyFloat("FIRE_MIN", m_fireMin);
        m_fireMax = spawnPoint->GetPropertyFloat("FIRE_MAX", m_fireMax);
        m_shotVelX = spawnPoint->GetPropertyFloat("VEL_X", m_shotVelX);
        m_shotVelY = spawnPoint->GetPropertyFloat("VEL_Y", m_shotVelY);
    }
    m_rangeX = m_fire ? kFireRangeX : 0.0f;
    if (spawnPoint) {
        m_rangeX = spawnPoint->GetPropertyFloat("RANGE_X", m_rangeX);
        m_rangeY = spawnPoint->GetPropertyFloat("RANGE_Y", m_rangeY);
    }
    SetPalette(kPaletteIndex);
    tbAnimComponent* anim = MakeSprite(m_fire ? kFireBundle : kBundle, tbVector3(0.0f, 0.0f, 2.0f));
    anim->PlaySequence("run", -1, 1.0f);
    if (m_fire) {
        SetPalette(kFirePaletteIndex);
        if (PaletteManager::Exists())
            anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kFirePaletteIndex, true));
    }
    tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, kDireWolfGravityFactor, kDireWolfPriority);
    m_wind.SetTarget(body, kDireWolfWindFactor, kDireWolfWindFactor, 1.0f);
    AddComponent(&m_wind, false);
    m_combat.Init(env, anim, 2.0f, 2, 1);
    SetTouchAttack(false);
    AddEnemyFlags(kEnemyFlag_SpecialOnHit | kEnemyFlag_AskedPuff);
    if (scale.x < 0.0f) FaceLeft();
    InitPhysics();
    SetTypeKey(kTypeKey);
    m_fireTimer = m_fireMin + tbRandom::UnitF() * (m_fireMax - m_fireMin);
    m_howlTimer = kHowlFirst + kHowlFirstSpread * tbRandom::UnitF();
    if (m_fire && HasRange()) m_state.SetState(kWolfState_FireWait);
}

DireWolf::~DireWolf() { RemoveComponent(&m_wind); }

void DireWolf::OnWaveStart() {
    FaceTarget(0.0f);
    SetVelocityX(ApplyFacing(kMaxSpeed));
}

tbVector3 DireWolf::GetSteerDirection() {
    tbVector3 to;
    if (tbActor* boss = m_followBoss ? m_boss.Get() : nullptr) {
        to = boss->GetPosition() - GetPosition();
    } else if (GetTarget()) {
        to = GetTargetPosition() - GetPosition();
    } else {
        return tbVector3();
    }
    to.z = 0.0f;
    const f32 length = std::sqrt(to.x * to.x + to.y * to.y);
    return length > 0.0f ? to * (1.0f / length) : tbVector3();
}

bool DireWolf::IsSteeringBehind() {
    const f32 x = GetSteerDirection().x;
    return IsFacingRight() ? x < 0.0f : x > 0.0f;
}

void DireWolf::CapSpeed() {
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!body) return;
    tbVector3 v = body->GetVelocity();
    f32& a = body->m_acceleration.x;
    if (v.x >= kMaxSpeed && a > 0.0f) {
        v.x = kMaxSpeed;
        a = 0.0f;
    } else if (v.x <= -kMaxSpeed && a < 0.0f) {
        v.x = -kMaxSpeed;
        a = 0.0f;
    }
    body->SetVelocity(v);
}

void DireWolf::SetRunAnimSpeed() { m_pAnim->SetSpeed((1.0f - std::fabs(GetVelocity().x) / kMaxSpeed) * 1.5f + 1.0f); }

void DireWolf::RunStep(f32 dt) {
    if (m_runTime < kRunUpTime) m_runTime = std::fmin(kRunUpTime, m_runTime + dt);
    f32 a = m_runTime < kRunUpTime ? kRunUpAcceleration : kRunAcceleration;
    if (m_boostTime > 0.0f) a = std::fmax(a, kBoostAcceleration);
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration.x = ApplyFacing(a);
    CapSpeed();
    SetRunAnimSpeed();
}

void DireWolf::Brake(bool runUp) {
    f32 deceleration = m_boostTime > 0.0f ? kBoostAcceleration : kRunAcceleration;
    if (runUp && m_runTime < kRunUpTime) deceleration = kRunUpAcceleration;
    ApplyDrag(deceleration, 0.0f);
    if (runUp) SetRunAnimSpeed();
}

bool DireWolf::TestInRange() {
    if (!m_fire || !HasRange()) return false;
    if (m_rangeX != 0.0f && !IsTargetInRangeX(m_rangeX, false)) return false;
    if (m_rangeY != 0.0f && !IsTargetInRangeY(m_rangeY)) return false;
    m_rangeGrace = kRangeGrace;
    m_state.SetState(kWolfState_Run);
    return true;
}

bool DireWolf::IsTargetOutOfRange() {
    if (!m_fire || m_rangeX == 0.0f || m_rangeGrace > 0.0f) return false;
    if (IsTargetInRangeX(m_rangeX, false)) return false;
    return m_rangeY == 0.0f || IsTargetInRangeY(m_rangeY);
}

bool DireWolf::RunFireTimer(f32 dt) {
    if (m_fireTimer > 0.0f) m_fireTimer -= dt;
    if (m_fireTimer > 0.0f) return false;
    m_fireTimer = tbRandom::Range(m_fireMin, m_fireMax);
    return true;
}

void DireWolf::Shoot() {
    const tbVector3 at = GetPosition() + m_pAnim->GetOffset() + m_pAnim->GetNodePosition("shoot_pos");
    const tbVector3 velocity(ApplyFacing(m_shotVelX), m_shotVelY, 0.0f);
    GetEnv()->AddActor(new DireWolfProj(GetEnv(), nullptr, at, GetTransform().GetScale(), velocity));
}

void DireWolf::OnEnterState() {
    const int32 previous = m_state.GetPreviousState();
    switch (m_state.GetState()) {
        case kWolfState_Run:
            m_pAnim->PlaySequence("run", -1, 1.0f);
            m_depthSwapped = false;
            m_keepFacing = false;
            break;
        case kWolfState_Rest:
            m_pAnim->PlaySequence("idle", -1, 1.0f);
            if (previous == kWolfState_RunToPoint) FaceRight();
            break;
        case kWolfState_FireWait:
            m_pAnim->PlaySequence("idleFire", -1, 1.0f);
            if (!m_keepFacing) FaceTarget(0.0f);
            break;
        case kWolfState_Turn:
            m_pAnim->PlaySequence("turn", 1, m_boostTime > 0.0f ? kTurnBoostAnimSpeed : 1.0f, true);
            m_depthSwapped = false;
            break;
        case kWolfState_Fall: m_pAnim->PlaySequence("fall", -1, 1.0f); break;
        case kWolfState_ShootIntro:
            m_pAnim->PlaySequence("shootIntro", 1, 1.0f, true);
            if (previous == kWolfState_FireWait && !m_keepFacing) FaceTarget(0.0f);
            break;
        case kWolfState_Shoot:
            m_pAnim->PlaySequence("shoot", -1, 1.0f);
            Shoot();
            break;
        case kWolfState_RunToPoint:
            if (m_runPoint.x < GetPosition().x) {
                FaceLeft();
            } else {
                FaceRight();
            }
            break;
        case kWolfState_Howl:
            if (m_followBoss) m_pAnim->SetAnimResource(kFireBundle);
            m_pAnim->PlaySequence("shootIntro", 1, 1.0f, true);
            break;
        case kWolfState_Wait: m_pAnim->PlaySequence("idle", -1, 1.0f); break;
        case kState_Death:
            for (f32 side : {-kPoofOffset, kPoofOffset}) {
                GetEnv()->AddActor(new AnimEffect(GetEnv(), GetPosition() + tbVector3(side, 0.0f, 0.0f), 0, false));
            }
            EnemyEntity::OnEnterState();
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void DireWolf::UpdateRun(const f32 dt) {
    if (m_fire && m_rangeX == 0.0f && RunFireTimer(dt)) m_state.SetState(kWolfState_ShootIntro);
    if (!IsOnGround()) {
        m_state.SetState(kWolfState_Fall);
        return;
    }
    if (IsTargetOutOfRange()) m_state.SetState(kWolfState_FireWait);
    if (std::fabs(GetVectorFromTarget().x) >= kTurnDistance && m_boostTime <= 0.0f && IsSteeringBehind()) {
        m_state.SetState(kWolfState_Turn);
    }
    RunStep(dt);
    const f32 vx = GetVelocity().x;
    const bool movingLeft = vx < 0.0f;
    if (m_followBoss && !m_depthSwapped && movingLeft == IsFacingLeft()) {
        m_depthSwapped = true;
        tbVector3 offset = m_pAnim->GetOffset();
        offset.z = offset.z < kDireWolfDepthSplit ? kDireWolfFrontDepth : kDireWolfBackDepth;
        m_pAnim->SetOffset(offset);
    }
    if (m_edgeProbe) {
        const f32 s = IsFacingDirection(vx) ? std::fabs(vx) : 0.0f;
        const f32 look = s <= kSlowSpeed ? kSlowLook : (s <= kMidSpeed ? kMidLook : kFastLook);
        if (TestCollisionAhead(kDireWolfLedgeDepth, look)) {
            m_boostTime = kBoostTime;
            m_state.SetState(kWolfState_Turn);
        }
    }
}

void DireWolf::UpdateHowlTimer(const f32 dt) {
    m_howlTimer -= dt;
    if (m_howlTimer <= 0.0f) {
        if (!m_sound->IsPlaying(kDireWolfSound_Howl)) PlaySoundPitched(kDireWolfSound_Howl, kHowlVolume, kHowlPitch);
        m_howlTimer = kHowlBase + kHowlSpread * HowlStream().Float(1.0f);
    }
}

void DireWolf::BounceOffWall() {
    const f32 vx = GetVelocity().x;
    if (vx != 0.0f && std::fabs(vx) >= kWallBounceSpeed && IsTouchingWallAhead()) {
        const bool turning = m_state.GetState() == kWolfState_Turn ||
                             (m_state.IsStatePending() && m_state.GetPendingState() == kWolfState_Turn);
        if (!turning) {
            FlipFacing();
            if (IsSteeringBehind() && std::fabs(GetVectorFromTarget().x) >= kTurnDistance) {
                SetVelocityX(ApplyFacing(kTurnSpeed));
                m_state.SetState(kWolfState_Turn);
            }
        }
        SetVelocityX(GetVelocity().x * kWallRebound);
    }
}

void DireWolf::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 p = GetPosition();
    if (camera && camera->IsPointOnScreen(p.x, p.y, p.z, kHowlMargin, false)) UpdateHowlTimer(dt);
    m_rangeGrace = std::fmax(0.0f, m_rangeGrace - dt);
    m_boostTime = std::fmax(0.0f, m_boostTime - dt);

    switch (m_state.GetState()) {
        case kWolfState_Run: UpdateRun(dt); break;
        case kWolfState_Rest: break;
        case kWolfState_FireWait:
            TestInRange();
            Brake(false);
            if (HasRange() && RunFireTimer(dt)) m_state.SetState(kWolfState_ShootIntro);
            break;
        case kWolfState_Turn:
            CapSpeed();
            if (!IsOnGround()) {
                m_state.SetState(kWolfState_Fall);
            } else if (m_pAnim->HasFinished("turn")) {
                m_state.SetState(kWolfState_Run);
            }
            break;
        case kWolfState_Fall:
            CapSpeed();
            if (IsOnGround()) m_state.SetState(kWolfState_Run);
            break;
        case kWolfState_ShootIntro:
            TestInRange();
            Brake(true);
            if (m_pAnim->HasFinished("shootIntro")) m_state.SetState(kWolfState_Shoot);
            break;
        case kWolfState_Shoot:
            TestInRange();
            Brake(true);
            if (t > kShootTime) m_state.SetState(HasRange() ? kWolfState_FireWait : kWolfState_Run);
            if (!IsOnGround()) m_state.SetState(kWolfState_Fall);
            break;
        case kWolfState_RunToPoint:
            RunStep(dt);
            if (std::fabs(m_runPoint.x - GetPosition().x) <= kPointReach) {
                if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration.x = 0.0f;
                SetVelocityX(0.0f);
                m_state.SetState(kWolfState_Rest);
            }
            break;
        case kWolfState_Howl:
            if (m_pAnim->IsPlaying("shootIntro") && m_pAnim->HasFinished("shootIntro")) {
                m_pAnim->PlaySequence("shoot", -1, 1.0f);
                PlaySound(kDireWolfSound_Howl);
            }
            if (m_state.PassedTime(kHowlTime)) m_state.SetState(kWolfState_Run);
            break;
        case kWolfState_Wait:
            FaceTarget(0.0f);
            if (t >= kWaitTime && IsTargetInRangeX(kWaitRange, false)) m_state.SetState(kWolfState_Run);
            break;
        default: EnemyEntity::UpdateState(); break;
    }

    BounceOffWall();
}

void DireWolf::OnExitState() {
    if (m_state.GetPreviousState() == kWolfState_Turn) {
        FlipFacing();
    } else {
        EnemyEntity::OnExitState();
    }
}
