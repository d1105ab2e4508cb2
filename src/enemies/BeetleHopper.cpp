#include "enemies/BeetleHopper.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbMath.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kBeetleHopperTile = 1.6f;
constexpr f32 kBeetleHopperGravity = -64.0f;
constexpr uint32 kBeetleHopperPriority = 5;
constexpr f32 kBeetleHopperSpriteDepth = 2.0f;
constexpr f32 kSpeedSpread = 2.0f, kJumpSpread = 3.0f;
constexpr f32 kBeetleHopperTurnProbe = 2.0f, kBeetleHopperLedgeDepth = 2.0f, kBeetleHopperLedgeAhead = 1.5f;
constexpr f32 kTurnCooldown = 0.25f;
constexpr int32 kTurnsPerCooldown = 2;
constexpr f32 kBeetleHopperSeenMargin = -2.0f;
constexpr f32 kOffscreenMargin = 1.6f;
constexpr f32 kPauseMin = 0.02f, kPauseMax = 0.04f;
constexpr f32 kLeapRayDepth = 25.6f;
constexpr uint32 kLeapRayMask = kPhysCategory_Level | kPhysCategory_Soft | kPhysCategory_Platform;
enum BeetleHopperSound : int32 { kBeetleHopperSound_Leap = 245 };

}  // namespace

BeetleHopper::BeetleHopper(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extent)
    : EnemyEntity(env, spawnPoint, position) {
    SetCullModeFromSpawn();
    m_state.SetState(kState_Hop);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, 0.0f, kBeetleHopperSpriteDepth));
    // Frozen on the first frame so that its rectangle gives the body.
    anim->PlaySequence("hop", 1, 0.0f, false);
    MakeCharacter(position, nullptr, 1.0f, kBeetleHopperPriority);
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    m_combat.Init(env, anim, 1.0f, 2, 1);
    SetTouchAttack(false);
    m_combat.GetAttackData().SetAttacker(this);
    InitPhysics();
    SetTypeKey(kTypeKey);
    if (extent.x < 0.0f) FaceLeft();
    if (spawnPoint) ReadKeys(*spawnPoint);
}

BeetleHopper::~BeetleHopper() { RemoveComponent(&m_lightningFlash); }

void BeetleHopper::ReadKeys(const tbSpawnPoint& point) {
    if (point.GetProperty("WAIT_OFFSCREEN")) m_state.SetState(kState_WaitOffscreen);
    if (point.GetProperty("RANGE_X")) m_leapRange = point.GetPropertyFloat("RANGE_X", 0.0f) * kBeetleHopperTile;
    if (point.GetProperty("JUMP_Y")) m_leapMinUpSpeed = point.GetPropertyFloat("JUMP_Y", 0.0f) * kBeetleHopperTile;
    m_playerTimer = m_playerTimerReset = point.GetPropertyFloat("PLAYER_TIMER", m_playerTimer);
    if (point.GetProperty("SPEED_MIN")) {
        m_speedMin = point.GetPropertyFloat("SPEED_MIN", 0.0f);
        m_speedMax = m_speedMin + kSpeedSpread;
    }
    m_speedMax = point.GetPropertyFloat("SPEED_MAX", m_speedMax);
    if (point.GetProperty("JUMP_MIN")) {
        m_jumpMin = point.GetPropertyFloat("JUMP_MIN", 0.0f);
        m_jumpMax = m_jumpMin + kJumpSpread;
    }
    m_jumpMax = point.GetPropertyFloat("JUMP_MAX", m_jumpMax);
    if (point.GetProperty("IGNORE_EDGE")) m_ignoreEdge = true;
    if (point.HasProperty("ROOM")) SetCullMode(kCull_OnAreaChange);
    if (point.HasProperty("CULL_ONSCREEN")) {
        m_cullOnScreen = true;
        SetCullMode(kCull_OnAreaChange);
    }
    if (point.GetProperty("JUMP")) {
        m_leapDistance = point.GetPropertyFloat("JUMP", 0.0f) * kBeetleHopperTile;
        m_state.SetState(kState_LeapWait);
        ComputeLeapTarget();
    }
}

void BeetleHopper::ComputeLeapTarget() {
    const tbVector3 p = GetPosition();
    m_leapTarget = tbVector3(p.x + ApplyFacing(m_leapDistance), p.y, p.z);
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world) return;
    const tbRayCastResult hit = world->RayCast(tbVector3(m_leapTarget.x, p.y, 0.0f),
                                               tbVector3(m_leapTarget.x, p.y - kLeapRayDepth, 0.0f), kLeapRayMask);
    if (hit.m_hit) m_leapTarget.y = tbTruncateToStep(p.y - kLeapRayDepth * hit.m_fraction + 0.8f, kBeetleHopperTile);
}

uint32 BeetleHopper::GetHitFlags(const AttackData& attack) { return EnemyEntity::GetHitFlags(attack); }

bool BeetleHopper::IsBoundTurnDue() const { return IsLeavingCameraBounds(ApplyFacing(kBeetleHopperTurnProbe)); }

bool BeetleHopper::IsLedgeTurnDue() const {
    return !m_ignoreEdge && TestCollisionAhead(kBeetleHopperLedgeDepth, kBeetleHopperLedgeAhead);
}

void BeetleHopper::CountHopTurn() {
    ++m_turnCount;
    m_turnCooldown = kTurnCooldown;
}

bool BeetleHopper::RunPlayerTimer(f32 dt) {
    if (m_playerTimer == 0.0f || IsFacingTarget()) return false;
    m_playerTimer -= dt;
    return m_playerTimer <= 0.0f;
}

void BeetleHopper::OnEnterState() {
    m_combat.SetAttackMask(1);
    m_combat.SetDefenseMask(2);
    m_pAnim->SetVisible(true);
    switch (m_state.GetState()) {
        case kState_Hop:
            SetGravity(kBeetleHopperGravity);
            m_pAnim->PlaySequence("hop", -1, 1.0f);
            m_speed = tbRandom::Range(m_speedMin, m_speedMax);
            m_jumpSpeed = tbRandom::Range(m_jumpMin, m_jumpMax);
            SetVelocityY(m_jumpSpeed);
            break;
        case kState_WaitOffscreen:
            m_combat.SetAttackMask(0);
            m_combat.SetDefenseMask(0);
            m_pAnim->SetVisible(false);
            break;
        case kState_Land: {
            SetVelocity(GetVelocity() * 0.5f);
            SetGravity(kBeetleHopperGravity);
            m_speed = std::fabs(GetVelocity().x);
            m_pAnim->PlaySequence("idle", -1, 1.0f);
            m_pauseTime = tbRandom::Range(kPauseMin, kPauseMax);
            break;
        }
        case kState_LeapWait: m_pAnim->PlaySequence("idle", -1, 1.0f); break;
        case kState_Leap:
            m_pAnim->PlaySequence("hop", -1, 1.0f);
            SetGravity(kBeetleHopperGravity);
            PlaySound(kBeetleHopperSound_Leap);
            SetVelocity(tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), m_leapTarget, kBeetleHopperGravity,
                                                              m_leapMinUpSpeed, true));
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void BeetleHopper::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_turnCooldown > 0.0f) {
        m_turnCooldown -= dt;
        if (m_turnCooldown <= 0.0f) m_turnCount = 0;
    }
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 p = GetPosition();
    switch (m_state.GetState()) {
        case kState_Hop:
            if (!m_seenOnScreen && camera && camera->IsPointOnScreen(p.x, p.y, p.z, kBeetleHopperSeenMargin, false)) {
                m_seenOnScreen = true;
                if (m_cullOnScreen) SetCullMode(kCull_OutsideActive);
            }
            if (m_turnCount < kTurnsPerCooldown && (IsBoundTurnDue() || IsLedgeTurnDue())) {
                FlipFacing();
                CountHopTurn();
            }
            // An expiry in flight is acted on at the next landing.
            RunPlayerTimer(dt);
            if (IsBelowCameraBounds()) {
                m_state.SetState(kState_Death);
            } else if (IsOnGround()) {
                m_state.SetState(kState_Land);
            }
            SetVelocityX(ApplyFacing(m_speed));
            if (IsTouchingWallAhead()) {
                FlipFacing();
                CountHopTurn();
            }
            break;
        case kState_WaitOffscreen:
            if (!camera) break;
            if ((IsFacingRight() && camera->IsLeftOfView(p.x, kOffscreenMargin, 1.0f, false)) ||
                (IsFacingLeft() && camera->IsRightOfView(p.x, kOffscreenMargin, 1.0f, false))) {
                m_state.SetState(kState_Land);
            }
            break;
        case kState_Land:
            if (IsBoundTurnDue() || IsLedgeTurnDue()) {
                FlipFacing();
                SetVelocityX(ApplyFacing(m_speed));
            }
            if (m_state.GetTimeInState() > m_pauseTime) m_state.SetState(kState_Hop);
            if (RunPlayerTimer(dt)) {
                FaceTarget(0.0f);
                m_playerTimer = m_playerTimerReset;
            }
            break;
        case kState_LeapWait:
            if (IsAnyPlayerNear(m_leapRange)) m_state.SetState(kState_Leap);
            break;
        case kState_Leap:
            // The launch frame still carries the ground contact it left from.
            if (IsOnGround() && GetVelocity().y <= 0.0f) {
                FaceTarget(0.0f);
                m_state.SetState(kState_Land);
            }
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
