#include "player/RailListener.h"

#include <cmath>

#include "anim/tbSplineFormat.h"
#include "core/tbAssert.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/GrindRail.h"
#include "scene/tbActor.h"

namespace {

void StopVertical(tbPhysicsComponentBox2D* body) {
    if (!tbPhysicsCharacterBox2D::IsCharacter(body)) return;
    tbPhysicsCharacterBox2D* character = static_cast<tbPhysicsCharacterBox2D*>(body);
    tbVector3 v = character->GetVelocity();
    v.y = 0.0f;
    character->SetVelocity(v);
}

}  // namespace

RailListener::RailListener() : m_riderNode(this) {}

RailListener::~RailListener() { m_riderNode.Unlink(); }

void RailListener::Init(gkEnv* env, tbPhysicsComponentBox2D* body, f32 halfX, f32 halfY, f32 halfZ,
                        const tbVector3& offset) {
    m_env = env;
    m_pPhysics = body;
    m_halfExtents = tbVector3(halfX, halfY, halfZ);
    m_offset = offset;
    m_enabled = 1;
}

void RailListener::SetEnabled(bool on) {
    if (!on) Detach();
    m_enabled = on ? 1 : 0;
}

void RailListener::AttachOnTouch() {
    m_attachOnTouch = 1;
    m_reattachDelay = 0.0f;
}

void RailListener::SetSpeedOverride(bool on, f32 accel, f32 speed) {
    m_override = on ? 1 : 0;
    m_overrideAccel = accel;
    m_overrideSpeed = speed;
}

tbVector3 RailListener::GetPosition() const {
    if (m_pPhysics) return m_pPhysics->GetPosition();
    if (m_entity) return m_entity->GetPosition();
    return tbVector3();
}

tbShape RailListener::GetShape() const {
    TB_ASSERT(m_pPhysics || m_entity);
    return tbShape(GetPosition() - m_offset, m_halfExtents.x, m_halfExtents.y, m_halfExtents.z);
}

f32 RailListener::GetRailPriority() const { return m_rail ? m_rail->GetPriority() : 0.0f; }
bool RailListener::IsRailReversed() const { return m_rail && m_rail->IsReversed(); }
f32 RailListener::GetRailSpeed() const { return m_rail ? m_rail->GetSpeed() : 0.0f; }
f32 RailListener::GetRailSpeedWithBonus() const { return m_rail ? m_rail->GetSpeed() + m_speedBonus : 0.0f; }

bool RailListener::IsAtRailEnd() const {
    if (!m_rail) return false;
    return m_rail->IsReversed() ? m_railValue == 0.0f : m_railValue == 1.0f;
}

void RailListener::LeftOffEnd(const GrindRail* rail) {
    m_leftRail = rail;
    m_leftRailDelay = kEndReattachDelay;
}

bool RailListener::NearRailEnd() const { return IsNearEnd(m_railValue); }

bool RailListener::IsNearEnd(f32 value) const {
    if (!m_rail || value < 0.0f) return false;
    return m_rail->IsReversed() ? value <= kEndShare : value >= 1.0f - kEndShare;
}

tbVector3 RailListener::GetDirectionAhead(f32 distance) const {
    if (!m_rail || !m_rail->GetSpline()) return tbVector3();
    const tbSplineFormat* spline = m_rail->GetSpline();
    const f32 from = Clamp01(m_railValue);
    const f32 ahead = Clamp01(from + distance * kValuePerUnit);
    tbVector3 d = spline->GetPointAtValue(ahead) - spline->GetPointAtValue(from);
    if (std::fabs(d.y) < kFlatStep && std::fabs(d.x) >= kFlatStep) d.y = 0.0f;
    return d;
}

bool RailListener::TouchesAnyRail() const {
    if (!m_env || (!m_pPhysics && !m_entity)) return false;
    const tbShape box = GetShape();
    for (tbListNode* node = m_env->GetRegistry(gkEnv::kRegistry_GrindRails).GetHead(); node; node = node->GetNext()) {
        if (node->Get<GrindRail>()->IntersectsRail(m_pPhysics, box, 0.0f, kAnyRailReach, 0.0f)) return true;
    }
    return false;
}

void RailListener::Attach(GrindRail* rail) {
    if (!rail) {
        Detach();
        return;
    }
    m_riderNode.Unlink();
    m_rail = rail;
    rail->GetRiders().PushBack(&m_riderNode);
    m_timeOnRail = 0.0f;
    m_direction.x = rail->GetSpeed() >= 0.0f ? 1.0f : -1.0f;
}

void RailListener::Detach() {
    m_rail = nullptr;
    m_riderNode.Unlink();
    m_reattachDelay = kReattachDelay;
    m_timeOnRail = 0.0f;
    m_velocity = tbVector3();
    m_railValue = -1.0f;
    m_timeAtEnd = 0.0f;
}

bool RailListener::CatchRail(f32 dt) {
    const tbShape box = GetShape();
    for (tbListNode* node = m_env->GetRegistry(gkEnv::kRegistry_GrindRails).GetHead(); node; node = node->GetNext()) {
        GrindRail* rail = node->Get<GrindRail>();
        if (rail == m_leftRail && m_leftRailDelay > 0.0f) continue;
        const bool caught = m_attachOnTouch ? rail->IntersectsRail(m_pPhysics, box, 0.0f, 0.0f, 0.0f)
                                            : rail->IsLandingOn(dt, m_pPhysics, box, 0.0f, 0.0f, m_catchFlag != 0);
        if (!caught) continue;
        Attach(rail);
        m_attachOnTouch = 0;
        return true;
    }
    return false;
}

void RailListener::LeaveRail() {
    // Leaving keeps the ride's speed for one more step.
    const f32 speed = m_speedScale * m_velocity.x;
    if (!m_noMove && m_pPhysics) m_pPhysics->AddMovementX(speed);
    m_publishedSpeed = speed;
    if (m_stopOnLeave) StopVertical(m_pPhysics);
    // Off the far end, the rail lets it go for good: caught again as it falls, a rider
    // steering back would ride to the end and off it over and over.
    const GrindRail* left = NearRailEnd() ? m_rail : nullptr;
    Detach();
    if (left) LeftOffEnd(left);
}

void RailListener::UpdateRideSpeed(f32 dt) {
    f32 target = m_override ? (m_rail->IsReversed() ? -m_overrideSpeed : m_overrideSpeed) : m_rail->GetSpeed();
    const f32 accel = m_override ? m_overrideAccel : m_rail->GetAccel();
    target += m_speedBonus;
    if (m_reverse) target = -target;
    target *= m_speedScale;
    if (m_instantSpeed) {
        m_velocity.x = target;
    } else {
        const f32 change = std::fabs(accel * m_speedScale * dt);
        if (m_velocity.x < target) {
            m_velocity.x = std::fmin(m_velocity.x + change, target);
        } else {
            m_velocity.x = std::fmax(m_velocity.x - change, target);
        }
    }
    if (!m_noMove && m_pPhysics) {
        m_pPhysics->AddMovement(m_velocity);
        StopVertical(m_pPhysics);
    }
    m_publishedSpeed = m_velocity.x;
}

void RailListener::FollowRail(f32 dt) {
    const tbSplineFormat* spline = m_rail->GetSpline();
    const GrindRail* rail = m_rail;
    const f32 length = spline ? 0.0f : rail->GetPathLength();
    const f32 perUnit = spline ? kValuePerUnit : (length > 0.0f ? 1.0f / length : 0.0f);
    const auto valueAt = [spline, rail](const tbVector3& p) {
        return spline ? spline->FindNearestValue(p) : rail->GetPathValueAt(p);
    };
    const auto pointAt = [spline, rail](f32 value) {
        return spline ? spline->GetPointAtValue(value) : rail->GetPathPointAt(value);
    };
    tbVector3 position = GetPosition();
    const f32 current = valueAt(position);
    // A rider that stays at the far end without getting any farther (held against the ride, or
    // striking down at the end) is let go of, the ride's speed carrying it off.
    const bool stalled = IsNearEnd(current) && std::fabs(current - m_railValue) < kStallStep;
    m_timeAtEnd = stalled ? m_timeAtEnd + dt : 0.0f;
    if (m_timeAtEnd > kEndRelease) {
        const GrindRail* left = m_rail;
        Detach();
        LeftOffEnd(left);
        return;
    }
    const f32 next = Clamp01(current + m_velocity.x * perUnit * dt);
    const tbVector3 at = pointAt(next);
    position.y = at.y + m_offset.y + kFootLift + m_halfExtents.y;
    position.z = at.z + m_offset.z;
    const tbVector3 step = at - pointAt(current);
    if (std::fabs(step.y) >= kFlatStep) {
        m_direction = step;
        position.y += m_slopeDrop;
        if (step.y > 0.0f) position.y -= kUphillDrop;
    } else if (std::fabs(step.x) >= kFlatStep) {
        m_direction = tbVector3(step.x, 0.0f, m_direction.z);
    }
    m_railValue = current;
    if (m_pPhysics) m_pPhysics->SetPosition(position);
    if (m_entity) m_entity->SetPosition(position);
    if (spline) HandOver(position);
}

void RailListener::Update(float dt) {
    bool skipLeaveTest = false;
    if (m_attachGrace > 0) {
        --m_attachGrace;
        skipLeaveTest = true;
    }
    m_publishedSpeed = 0.0f;
    if ((!m_pPhysics && !m_entity) || !m_enabled) {
        m_velocity = tbVector3();
        m_speedBonus = 0.0f;
        return;
    }

    bool justAttached = false;
    if (m_leftRailDelay > 0.0f) m_leftRailDelay -= dt;
    if (m_reattachDelay > 0.0f) {
        m_reattachDelay -= dt;
    } else if (!m_rail && m_env) {
        justAttached = CatchRail(dt);
    }
    // A rail built in code has its path but no spline of the level's: it is ridden along its path.
    if (!m_rail || (!m_rail->GetSpline() && !m_rail->HasSegments())) return;

    m_timeOnRail += dt;
    if (!justAttached && !skipLeaveTest && m_timeOnRail > kLeaveTestDelay &&
        !m_rail->IntersectsRail(m_pPhysics, GetShape(), m_touchTolerance.x, m_touchTolerance.y, m_touchTolerance.z)) {
        LeaveRail();
        return;
    }

    PassOnAtEnd();

    UpdateRideSpeed(dt);

    FollowRail(dt);
}

void RailListener::PassOnAtEnd() {
    // Pieces built in code are laid end to end, each the start of the next: a rider that has
    // reached the far end of one goes straight on along the piece of its lane that starts there,
    // as on one rail, instead of leaving it at every joint.
    if (!m_env || !m_rail || m_rail->GetSpline() || !m_rail->HasSegments()) return;
    const GrindRail* rail = m_rail;
    const bool reversed = rail->IsReversed();
    const f32 value = rail->GetPathValueAt(GetPosition());
    if (reversed ? value > 0.0f : value < 1.0f) return;
    const std::vector<tbBezier>& own = rail->GetSegments();
    const tbVector3 end = reversed ? own.front().m_p0 : own.back().m_p3;
    for (tbListNode* node = m_env->GetRegistry(gkEnv::kRegistry_GrindRails).GetHead(); node; node = node->GetNext()) {
        GrindRail* next = node->Get<GrindRail>();
        if (next == rail || next->GetSpline() || !next->HasSegments() || !next->IsActive() ||
            next->GetLaneId() != rail->GetLaneId() || next->IsReversed() != reversed) {
            continue;
        }
        const std::vector<tbBezier>& path = next->GetSegments();
        const tbVector3 start = reversed ? path.back().m_p3 : path.front().m_p0;
        if (std::fabs(start.x - end.x) <= kJoinReach && std::fabs(start.y - end.y) <= kJoinReach) {
            Attach(next);
            return;
        }
    }
}

void RailListener::HandOver(const tbVector3& position) {
    // Rails that share the current rail's number hand a rider on to the one it has not yet
    // passed as far along.
    if (!m_env || !m_rail) return;
    const auto progress = [&position](const GrindRail* rail) {
        const f32 value = rail->GetSpline()->FindNearestValue(position);
        return rail->IsReversed() ? 1.0f - value : value;
    };
    const f32 own = progress(m_rail);
    for (tbListNode* node = m_env->GetRegistry(gkEnv::kRegistry_GrindRails).GetHead(); node; node = node->GetNext()) {
        GrindRail* rail = node->Get<GrindRail>();
        if (rail == m_rail || rail->GetRailNumber() != m_rail->GetRailNumber() || !rail->GetSpline()) continue;
        if (progress(rail) < own) {
            Attach(rail);
            return;
        }
    }
}
