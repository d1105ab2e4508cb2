#include "enemies/RailRiderEnemy.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/GrindRail.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kRailRiderLower = 0.2f;
constexpr uint32 kRailRiderPriority = 5;
constexpr f32 kRailRiderGravity = -42.0f;
constexpr uint32 kRailRiderOwnFlags = 0x80;
/// How far the rider's box reaches below its feet to find a rail, and the rider box's height.
constexpr f32 kRailReach = 0.4f;
constexpr f32 kRailRiderHalfZ = 1.0f;
/// Seconds at a rail's end before it hops off.
constexpr f32 kEndWait = 1.0f / 30.0f;
constexpr f32 kHopSpeed = 20.0f, kRailRiderDropSpeed = -5.0f;
constexpr f32 kRailRiderLeapDelay = 0.2f, kRailRiderLeapReach = 8.0f, kLeapSpeed = 20.0f;
/// In front of the rail it rides, and in front of the level while it flies.
constexpr f32 kOverRail = 0.1f, kRailRiderFlyingDepth = -0.5f;
enum RailRiderSound : int32 { kRailRiderSound_Hop = 93 };  // "EFFECT_BEETLE_FLIP"

}  // namespace

f32 RailRiderEnemy::EndSpeedForSlope(f32 slopeY) { return slopeY < 0.0f ? kRailRiderDropSpeed : kHopSpeed; }

RailRiderEnemy::RailRiderEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    if (spawnPoint) ReadKeys(*spawnPoint);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3());
    anim->PlaySequence("forward", -1, 1.0f, true);
    m_sequence = "forward";
    if (m_options & kOption_Jump) {
        SetPalette(kJumperPalette);
        if (PaletteManager::Exists()) {
            anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kJumperPalette, true));
        }
    }
    tbPhysicsCharacterBox2D* body =
        MakeCharacter(position - tbVector3(0.0f, kRailRiderLower, 0.0f), nullptr, 1.0f, kRailRiderPriority);
    if (body) {
        // It meets nothing but the rails it rides.
        body->SetCollisionFilter(0, 0);
        SetGravity(kRailRiderGravity);
        m_wind.SetTarget(body, 0.0f, 0.0f, 0.0f);
        AddComponent(&m_wind, false);
        const f32 spriteY = anim->GetOffset().y;
        m_rail.Init(GetScreen(), body, body->GetHalfExtents().x, kRailReach, kRailRiderHalfZ,
                    tbVector3(0.0f, -spriteY - kRailReach, 0.0f));
        AddComponent(&m_rail, false);
        if (m_startDelay > 0.0f) {
            m_rail.SetSpeedOverride(true, 0.0f, 0.0f);
            m_rail.m_instantSpeed = 1;
        } else if (!m_defaultSpeed) {
            m_rail.SetSpeedOverride(true, 0.0f, m_rideSpeed);
            m_rail.m_instantSpeed = 1;
        }
    }
    m_combat.Init(env, anim, 1.0f, 2, 1);
    SetTouchAttack(false);
    m_combat.GetAttackData().SetAttacker(this);
    AddEnemyFlags(kRailRiderOwnFlags);
    InitPhysics();
    if (facing.x < 0.0f) FaceLeft();
    m_state.SetState(m_rail.IsRiding() ? kState_Ride : kState_Fall);
}

RailRiderEnemy::~RailRiderEnemy() {
    if (m_wind.GetTarget()) {
        RemoveComponent(&m_rail);
        RemoveComponent(&m_wind);
    }
}

void RailRiderEnemy::ReadKeys(const tbSpawnPoint& point) {
    if (point.HasProperty("SPEED")) {
        m_rideSpeed = point.GetPropertyFloat("SPEED", 0.0f);
        m_defaultSpeed = 0;
    }
    if (point.HasProperty("JUMP")) m_options |= kOption_Jump;
    if (point.HasProperty("OPPOSITE")) {
        m_options |= kOption_Opposite;
        m_opposite = 1;
    }
    m_startDelay = point.GetPropertyFloat("DELAY_TIME", 0.0f);
}

const char* RailRiderEnemy::SlopeSequence() const {
    const f32 y = m_rail.GetDirection().y;
    return y > 0.0f ? "up" : (y < 0.0f ? "down" : "forward");
}

void RailRiderEnemy::ApplyRide() {
    if (m_defaultSpeed) {
        m_rail.SetSpeedOverride(false, 0.0f, 0.0f);
        m_rail.m_instantSpeed = 0;
    } else {
        m_rail.SetSpeedOverride(true, 0.0f, m_rideSpeed);
        m_rail.m_instantSpeed = 1;
        m_rideStarted = 1;
    }
}

bool RailRiderEnemy::IsHeroInLeapReach() {
    if (!GetTarget()) return false;
    const tbVector3 hero = GetTargetPosition(), p = GetPosition();
    return IsFacingTarget() && std::fabs(hero.x - p.x) <= kRailRiderLeapReach && hero.y >= p.y;
}

void RailRiderEnemy::CatchRail() {
    if (m_rail.IsRiding()) m_state.SetState(kState_Ride);
}

void RailRiderEnemy::OnEnterState() {
    switch (m_state.GetState()) {
        case EnemyEntity::kState_Death:
            m_pAnim->SetSpeed(0.0f);
            EnemyEntity::OnEnterState();
            break;
        case kState_Ride: {
            m_pAnim->PlaySequence("forward", -1, 1.0f, true);
            m_sequence = "forward";
            m_airborne = 0;
            m_endTime = 0.0f;
            if (const GrindRail* rail = m_rail.GetRail()) {
                tbVector3 offset = m_pAnim->GetOffset();
                offset.z = rail->GetPriority() - kOverRail;
                m_pAnim->SetOffset(offset);
            }
            break;
        }
        case kState_Jump: {
            m_airborne = 1;
            m_pAnim->PlaySequence("jump", -1, 1.0f, true);
            SetVelocityX(0.0f);
            PlaySound(kRailRiderSound_Hop);
            m_rail.SetEnabled(false);
            tbVector3 offset = m_pAnim->GetOffset();
            offset.z = kRailRiderFlyingDepth;
            m_pAnim->SetOffset(offset);
            break;
        }
        case kState_Fall:
            SetVelocityX(0.0f);
            m_pAnim->PlaySequence("forward", -1, 1.0f, true);
            m_sequence = "forward";
            m_airborne = 1;
            if (m_fresh) {
                m_rail.Detach();
                m_rail.SetEnabled(true);
            } else {
                m_rail.SetEnabled(false);
            }
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
    m_fresh = false;
}

void RailRiderEnemy::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Ride: {
            if (m_rail.IsAtRailEnd()) {
                m_endTime += dt;
            } else {
                m_endTime = 0.0f;
            }
            if (!m_rail.IsRiding() || m_endTime > kEndWait) {
                SetVelocityY(EndSpeedForSlope(m_rail.GetDirection().y));
                m_state.SetState(kState_Jump);
                break;
            }
            if (m_startDelay > 0.0f) {
                m_startDelay -= dt;
                if (m_startDelay <= 0.0f) {
                    m_startDelay = 0.0f;
                    ApplyRide();
                }
            }
            if ((m_options & kOption_Jump) && m_state.GetTimeInState() > kRailRiderLeapDelay && IsHeroInLeapReach()) {
                SetVelocityY(kLeapSpeed);
                m_startDelay = 0.0f;
                m_state.SetState(kState_Jump);
                break;
            }
            const f32 speed = m_rail.GetVelocity().x;
            if (speed != 0.0f) TurnToward(speed);
            const char* sequence = SlopeSequence();
            if (sequence != m_sequence) {
                m_pAnim->PlaySequence(sequence, -1, 1.0f, true);
                m_sequence = sequence;
            }
            if (m_defaultSpeed) m_rideSpeed = speed;
            break;
        }
        case kState_Jump:
            SetVelocityX(ApplyFacing(std::fabs(m_rideSpeed)));
            if (GetVelocity().y <= 0.0f && !m_rail.IsEnabled()) m_rail.SetEnabled(true);
            CatchRail();
            break;
        case kState_Fall: {
            const int32 from = m_state.GetPreviousState();
            if (from == kState_Ride || from == kState_Jump) SetVelocityX(ApplyFacing(std::fabs(m_rideSpeed)));
            if (GetVelocity().y <= 0.0f && !m_rail.IsEnabled()) m_rail.SetEnabled(true);
            CatchRail();
            break;
        }
        default: EnemyEntity::UpdateState(); break;
    }
}
