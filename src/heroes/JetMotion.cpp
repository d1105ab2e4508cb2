#include "heroes/JetMotion.h"

#include <cmath>

#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/FlagsComponent.h"
#include "scene/tbActor.h"

f32 JetMotion::RampGravity(f32 riseTime) {
    f32 r = riseTime / kRampTime;
    r = r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
    return r * kRampGravity;
}

void JetMotion::SetDirection(f32 x) { m_speed = x < 0.0f ? -m_maximum : (x > 0.0f ? m_maximum : 0.0f); }

void JetMotion::SetFlag(uint32 bit, bool on) {
    if (!m_flags) return;
    if (on)
        m_flags->SetFlags(bit);
    else
        m_flags->ClearFlags(bit);
}

void JetMotion::BrakeToward(f32 dt) {
    const f32 step = kBrake * dt;
    if (m_speed > 0.0f)
        m_speed = m_speed - step < 0.0f ? 0.0f : m_speed - step;
    else if (m_speed < 0.0f)
        m_speed = m_speed + step > 0.0f ? 0.0f : m_speed + step;
}

void JetMotion::Update(bool ramp, bool walls, f32 dt) {
    if (ramp) {
        m_rampTime += dt;
        if (m_body) m_body->m_acceleration.y = RampGravity(m_rampTime);
    }
    if (!walls || m_speed == 0.0f) return;
    if (m_body && m_body->IsTouchingWall(m_speed < 0.0f)) {
        m_speed = 0.0f;
        tbVector3 v = m_body->GetVelocity();
        v.x = 0.0f;
        m_body->SetVelocity(v);
    }
    if (std::fabs(m_speed) < m_maximum) {
        if (m_speed == 0.0f) {
            SetFlag(kFlag_RunControl, true);
            return;
        }
        if (std::fabs(m_speed) < kSlowSpeed) BrakeToward(dt);
    }
    if (m_speed == 0.0f) {
        SetFlag(kFlag_RunControl, true);
        return;
    }
    if (m_steerable) {
        if (m_owner) {
            if (m_leftHeld && !m_owner->IsFacingLeft()) m_owner->FaceLeft();
            if (m_rightHeld && m_owner->IsFacingLeft()) m_owner->FaceRight();
        }
        const bool against = m_owner && !IsAlongFacing(m_owner->IsFacingLeft());
        if (against || m_braking) {
            m_braking = true;
            BrakeToward(dt);
        }
        if (m_speed == 0.0f) {
            SetFlag(kFlag_RunControl, true);
            if (m_body) m_body->AddMovementX(0.0f);
            return;
        }
        SetFlag(kFlag_RunControl, false);
        SetFlag(kFlag_Jet, true);
    } else {
        SetFlag(kFlag_RunControl, false);
    }
    if (m_body) m_body->AddMovementX(m_speed);
}
