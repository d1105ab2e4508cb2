#include "enemies/LadderClimber.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "enemies/LadderClimberProj.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kLadderClimberTile = 1.6f;
constexpr uint32 kLadderClimberFlags = EnemyEntity::kEnemyFlag_DoublePuff | EnemyEntity::kEnemyFlag_NoDrops;
constexpr f32 kBeyondView = 1.6f;
constexpr f32 kTriggerRange = 1.6f;
constexpr f32 kClimbRate = 60.0f / 0.06f, kClimbSlowest = 0.1f, kClimbFastest = 0.7f;
/// Blows from above that only bounce off it.
constexpr int32 kLadderClimberAttack_Thrust = 4, kLadderClimberAttack_KingThrust = 40;
constexpr f32 kThrustAbove = 0.4f;
constexpr uint32 kAnswer_Damage = 1, kAnswer_NoDamage = 2 | 4;

/// t mod period, kept in [0, period).
f32 Phase(f32 t, f32 period) {
    const f32 a = std::fmod(t, period);
    return a < 0.0f ? a + period : a;
}

}  // namespace

LadderClimber::LadderClimber(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    m_state.SetState(1);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, 0.4f, 2.0f));
    m_combat.Init(env, anim, 1.0f, 2, 1);
    SetTouchAttack(false);
    SetEnemyFlags(kLadderClimberFlags);
    InitPhysics();
    if (scale.x < 0.0f) FaceLeft();
    anim->PlaySequence("climb", -1, 1.0f);
    tbVector3 start = position;
    // Built without a spawn point (by a wave spawner) it reads nothing and patrols.
    if (spawnPoint) {
        ReadKeys(*spawnPoint);
        if (m_chaseSpeed != 0.0f) {
            start = m_chaseSpeed < 0.0f ? GetPositionAboveView() : GetPositionBelowView();
            if (scale.y < 0.0f) m_chaseFromBelow = false;
        }
    }
    if (m_chaseSpeed != 0.0f) {
        m_state.SetState(kClimberState_Lurk);
    } else if (m_patrolHeight != 0.0f) {
        m_state.SetState(kClimberState_Patrol);
    }
    m_patrolBase = start;
    m_position = start;
    m_throwsLeft = 0;
    SetPosition(start);
}

LadderClimber::~LadderClimber() = default;

void LadderClimber::ReadKeys(const tbSpawnPoint& point) {
    m_patrolHeight = point.GetPropertyFloat("PATROL_Y", m_patrolHeight / kLadderClimberTile) * kLadderClimberTile;
    if (point.HasProperty("PATROL_NOEASE")) m_patrolEase = false;
    m_patrolTime = point.GetPropertyFloat("PATROL_TIME", m_patrolTime);
    m_patrolTimeOffset = point.GetPropertyFloat("PATROL_TIME_OFFSET", m_patrolTimeOffset);
    if (point.HasProperty("CHASE_SPEED")) {
        m_patrolHeight = 0.0f;
        m_startY = GetPosition().y;
        m_chaseSpeed = point.GetPropertyFloat("CHASE_SPEED", 0.0f);
    }
    m_chaseWait = point.GetPropertyFloat("CHASE_WAIT", m_chaseWait);
    if (point.HasProperty("CHASE_ONLYWAIT")) m_waitOnly = true;
    m_throwTime = point.GetPropertyFloat("THROW_TIME", m_throwTime);
    m_throwSpeedX = point.GetPropertyFloat("THROW_X", m_throwSpeedX);
    m_throwSpeedY = point.GetPropertyFloat("THROW_Y", m_throwSpeedY);
    m_forceLeft = point.HasProperty("LEFT");
    m_forceRight = point.HasProperty("RIGHT");
    m_throwTimeOffset = point.GetPropertyFloat("THROW_TIME_OFFSET", m_throwTimeOffset);
    m_throwsAtTop = point.GetPropertyInt("THROW_TOP", m_throwsAtTop);
    m_throwsAtBottom = point.GetPropertyInt("THROW_BOTTOM", m_throwsAtBottom);
    // Whole seconds: "0.5" reads as 0.
    if (point.HasProperty("THROW_PAUSE")) m_throwPause = f32(point.GetPropertyInt("THROW_PAUSE", 0));
}

tbVector3 LadderClimber::GetPositionAboveView() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbVector3 p = GetPosition();
    if (!camera) return p;
    tbShape view;
    camera->GetViewBounds(view);
    p.y = camera->GetPosition().y + view.GetHalfExtentsRef().y + kBeyondView;
    return p;
}

tbVector3 LadderClimber::GetPositionBelowView() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbVector3 p = GetPosition();
    if (!camera) return p;
    tbShape view;
    camera->GetViewBounds(view);
    p.y = camera->GetPosition().y - view.GetHalfExtentsRef().y - kBeyondView;
    return p;
}

uint32 LadderClimber::GetHitFlags(const AttackData& attack) {
    const uint32 r = EnemyEntity::GetHitFlags(attack);
    const int32 type = attack.GetType();
    const bool fromAbove =
        type == kLadderClimberAttack_Thrust ||
        (type == kLadderClimberAttack_KingThrust && attack.GetOrigin().y > GetPosition().y + kThrustAbove);
    return fromAbove ? ((r & ~kAnswer_Damage) | kAnswer_NoDamage) : r;
}

bool LadderClimber::CheckTimedThrow() {
    if (m_throwTime == 0.0f) return false;
    const gkEnv* screen = GetScreen();
    const f32 t = screen ? screen->GetTime() : 0.0f;
    const f32 p0 = Phase(t - GetDeltaTime() + m_throwTimeOffset, m_throwTime);
    const f32 p1 = Phase(t + m_throwTimeOffset, m_throwTime);
    const f32 half = m_throwTime * 0.5f;
    if (p0 <= half && p1 >= half) {
        m_throwLeft = !m_forceRight;
    } else if (p1 < p0) {
        m_throwLeft = m_forceLeft;
    } else {
        return false;
    }
    m_throwsLeft = 0;
    m_state.SetState(kClimberState_Throw);
    return true;
}

f32 LadderClimber::PatrolY(f32 t) const {
    const f32 h = m_patrolHeight * 0.5f, base = m_patrolBase.y;
    if (m_patrolEase) return base + std::sin(kTwoPi * t / m_patrolTime) * h;
    const f32 a = Phase(t, m_patrolTime), d = m_patrolTime * 0.25f;
    if (a < d) return base + (a / d) * h;
    if (a < 2.0f * d) return base + h * (1.0f - (a - d) / d);
    if (a < 3.0f * d) return base - ((a - 2.0f * d) / d) * h;
    return base - (1.0f - (a - 3.0f * d) / d) * h;
}

void LadderClimber::UpdatePatrol(f32 dt) {
    const f32 t = m_patrolTimeOffset + m_patrolClock;
    const f32 y = m_patrolTime > 0.0f ? PatrolY(t) : m_patrolBase.y;
    if (!m_patrolEase && m_patrolTime > 0.0f) {
        const f32 d = m_patrolTime * 0.25f;
        const int32 before = int32(Phase(t - dt, m_patrolTime) / d), now = int32(Phase(t, m_patrolTime) / d);
        int32 series = 0;
        if (before == 0 && now == 1) series = m_throwsAtTop;
        if (before == 2 && now == 3) series = m_throwsAtBottom;
        if (series > 0) {
            m_throwLeft = !m_throwLeft;
            m_throwsLeft = series;
            m_state.SetState(kClimberState_Throw);
        }
    }
    if (m_forceRight) m_throwLeft = false;
    if (m_forceLeft) m_throwLeft = true;
    m_position = tbVector3(m_patrolBase.x, y, m_patrolBase.z);
}

void LadderClimber::UpdateLurk(f32 dt) {
    if (m_waitOnly) {
        if (m_chaseWait > 0.0f) {
            m_chaseWait -= dt;
            if (m_chaseWait <= 0.0f) m_state.SetState(kClimberState_Chase);
        }
        return;
    }
    if (!IsAnyPlayerNear(kTriggerRange) || !GetTarget()) return;
    const f32 y = GetTargetPosition().y;
    if (m_chaseFromBelow ? y > m_startY : y <= m_startY) {
        if (m_chaseWait > 0.0f) {
            m_waitOnly = true;
        } else {
            m_state.SetState(kClimberState_Chase);
        }
    }
}

void LadderClimber::ThrowHammer() {
    if (!GetEnv()) return;
    const tbVector3 hand = m_pAnim->HasNode("projectile") ? m_pAnim->GetNodePosition("projectile") : tbVector3();
    const tbVector3 velocity(m_throwLeft ? -m_throwSpeedX : m_throwSpeedX, m_throwSpeedY, 0.0f);
    GetEnv()->AddActor(new LadderClimberProj(GetEnv(), m_position + hand, velocity));
    ++m_hammersThrown;
}

void LadderClimber::UpdateThrow() {
    if (m_state.GetTimeInState() <= kThrowHold) return;
    if (m_throwsLeft > 0) {
        const int32 was = m_throwsLeft--;
        if (was == 1) {
            m_state.SetState(kClimberState_Patrol);
            return;
        }
        if (!m_forceLeft && !m_forceRight) m_throwLeft = !m_throwLeft;
        m_state.SetState(kClimberState_ThrowPause, true);
        return;
    }
    m_state.SetState(m_state.GetPreviousState() == kClimberState_Patrol ? kClimberState_Patrol : kClimberState_Chase);
}

void LadderClimber::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Death:
            m_position.y += kDeathRise;
            SetPosition(m_position);
            EnemyEntity::OnEnterState();
            break;
        case kClimberState_Lurk:
            m_pAnim->SetVisible(false);
            m_combat.SetMasks(0, 0);
            break;
        case kClimberState_Chase:
            m_pAnim->PlaySequence("climb", -1, 1.0f);
            m_pAnim->SetVisible(true);
            m_velocity.y = m_chaseSpeed;
            m_combat.SetMasks(2, 1);
            break;
        case kClimberState_Patrol: m_pAnim->PlaySequence("climb", -1, 1.0f); break;
        case kClimberState_Throw:
            m_velocity.y = 0.0f;
            m_pAnim->PlaySequence(m_throwLeft ? "throwLeft" : "throwRight", -1, 1.0f, true);
            ThrowHammer();
            break;
        case kClimberState_ThrowPause: m_pAnim->PlaySequence("climb", -1, 0.0f); break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void LadderClimber::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 startY = m_position.y;
    m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
    m_position = m_position + m_velocity * dt;
    m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
    const int32 state = m_state.GetState();
    switch (state) {
        case kClimberState_Lurk: UpdateLurk(dt); break;
        case kClimberState_Chase: CheckTimedThrow(); break;
        case kClimberState_Patrol:
            UpdatePatrol(dt);
            m_patrolClock += dt;
            if (!m_state.IsStatePending()) CheckTimedThrow();
            break;
        case kClimberState_Throw: UpdateThrow(); break;
        case kClimberState_ThrowPause:
            if (m_state.GetTimeInState() > m_throwPause) m_state.SetState(kClimberState_Throw, true);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
    if (state != kClimberState_ThrowPause && m_pAnim->IsPlaying("climb")) {
        const f32 speed = dt > 0.0f ? std::fabs(m_position.y - startY) / dt * kClimbRate : kClimbSlowest;
        m_pAnim->SetSpeed(std::clamp(speed, kClimbSlowest, kClimbFastest));
    }
    SetPosition(m_position);
}
