#include "player/PlayerCameraTarget.h"

#include "player/Player.h"
#include "scene/tbActor.h"

namespace {

constexpr int32 kAxisX = 0;
constexpr int32 kAxisY = 1;

bool PlayerCameraTargetIsZero(const tbVector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

f32& Axis(tbVector3& v, int32 axis) { return axis == kAxisX ? v.x : v.y; }
f32 Axis(const tbVector3& v, int32 axis) { return axis == kAxisX ? v.x : v.y; }

}  // namespace

tbVector3 PlayerCameraTarget::GetTargetPosition() const {
    tbVector3 out;
    GetPosition(&out);
    return out;
}

void PlayerCameraTarget::GetPosition(tbVector3* out) const {
    if (m_lookAt) {
        *out = m_lookAt->GetPosition() + m_offset;
        return;
    }
    if (!m_owner) {
        *out = m_frameOffset + m_offset;
        return;
    }
    if (m_owner->ShowsDeathPosition()) {
        *out = m_owner->GetDeathPosition() + m_offset;
        return;
    }
    const int32 state = m_owner->GetPlayerState();
    if (state == Player::kPlayerState_EnterOffscreen || state == Player::kPlayerState_EnterJumpIn) {
        *out = m_owner->GetRespawnPoint() + m_offset;
        return;
    }
    const tbVector3& lag = m_owner->m_cameraLag;
    *out = (PlayerCameraTargetIsZero(lag) ? m_owner->GetPosition() + m_frameOffset : lag) + m_offset;
}

bool PlayerCameraTarget::CatchUp(f32 dt, int32 axis) {
    tbVector3& lag = m_owner->m_cameraLag;
    const f32 target = Axis(m_owner->GetPosition(), axis);
    const f32 speed = m_owner->m_cameraLagSpeed[axis];
    f32& value = Axis(lag, axis);
    if (target > value) {
        value += dt * speed;
        if (target <= value) {
            value = target;
            return true;
        }
        return false;
    }
    value -= dt * speed;
    if (target >= value) {
        value = target;
        return true;
    }
    return false;
}

bool PlayerCameraTarget::CatchUpX(f32 dt) { return m_owner && CatchUp(dt, kAxisX); }

bool PlayerCameraTarget::CatchUpY(f32 dt) { return m_owner && CatchUp(dt, kAxisY); }

void PlayerCameraTarget::Update(f32 dt) {
    // While it looks at another actor the lag waits where it was.
    if (m_lookAt) return;
    if (!m_owner) {
        m_frameOffset = tbVector3();
        return;
    }
    tbVector3& lag = m_owner->m_cameraLag;
    if (!PlayerCameraTargetIsZero(lag)) {
        const tbVector3 position = m_owner->GetPosition();
        lag.z = position.z;
        if (m_owner->m_cameraLagBoth) {
            const bool xDone = CatchUpX(dt);
            const bool yDone = CatchUpY(dt);
            if (xDone) {
                m_owner->m_cameraLagBoth = 0;
                m_owner->m_cameraLagXDone = 1;
            }
            if (yDone) {
                m_owner->m_cameraLagBoth = 0;
                if (xDone) {
                    m_owner->m_cameraLagXDone = 0;
                    lag = tbVector3();
                }
            }
        } else if (m_owner->m_cameraLagXDone) {
            lag.x = position.x;
            if (CatchUpY(dt)) lag = tbVector3();
        } else {
            lag.y = position.y;
            if (CatchUpX(dt)) lag = tbVector3();
        }
    }
    m_frameOffset = tbVector3();
}
