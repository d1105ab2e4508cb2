#include "enemies/EightWayDrift.h"

#include <cmath>

namespace {

f32 EightWayDriftSign(f32 v) { return v < 0.0f ? -1.0f : 1.0f; }

bool EightWayDriftIsZero(const tbVector3& v) { return v.x == 0.0f && v.y == 0.0f; }

}  // namespace

tbVector3 EightWayDrift::DirectionTo(const tbVector3& from, const tbVector3& to) {
    tbVector3 d(to.x - from.x, to.y - from.y, 0.0f);
    const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length <= 0.0f) return tbVector3();
    return tbVector3(d.x / length, d.y / length, 0.0f);
}

tbVector3 EightWayDrift::Quantise(const tbVector3& direction, const Rules& rules) {
    tbVector3 q;
    if (rules.xAlwaysSigned) {
        q.x = direction.x >= 0.0f ? 1.0f : -1.0f;
    } else {
        q.x = std::fabs(direction.x) < rules.xDeadZone ? 0.0f : EightWayDriftSign(direction.x);
    }
    const f32 y = std::fabs(direction.y);
    const bool still = rules.yInclusive ? y <= rules.yDeadZone : y < rules.yDeadZone;
    q.y = still ? 0.0f : EightWayDriftSign(direction.y);
    return q;
}

void EightWayDrift::Step(const tbVector3& toTarget, f32 dt, const Rules& rules) {
    const tbVector3 q = Quantise(toTarget, rules);
    if (q.x != m_direction.x || q.y != m_direction.y) {
        m_turnTimer += dt;
        if (m_turnTimer > rules.turnDelay || EightWayDriftIsZero(m_direction)) {
            m_direction = q;
            m_turnTimer = 0.0f;
        }
    } else if (q.x != 0.0f && q.y != 0.0f) {
        m_turnTimer += dt;
        if (m_turnTimer >= rules.diagonalLimit) {
            m_turnTimer = 0.0f;
            m_direction.y = 0.0f;
        }
    }
}
