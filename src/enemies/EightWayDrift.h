#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// The drift of the floating enemies that chase a player in the eight compass directions: the
/// direction to the target is quantised to -1, 0 or +1 per axis, a change of direction is
/// adopted only once it has lasted a moment, and a diagonal is held only so long before the
/// vertical part is dropped.
class EightWayDrift {
public:
    struct Rules {
        /// An x below this size counts as 0; with `xAlwaysSigned` x is always -1 or +1 (0 counts as +1).
        f32 xDeadZone;
        bool xAlwaysSigned;
        /// A y of this size counts as 0: below it, or up to it with `yInclusive`.
        f32 yDeadZone;
        bool yInclusive;
        /// Seconds a differing direction must last before it is adopted.
        f32 turnDelay;
        /// Seconds a diagonal lasts at most.
        f32 diagonalLimit;
    };

    /// The unit vector from `from` to `to` in the plane (zero when they meet).
    static tbVector3 DirectionTo(const tbVector3& from, const tbVector3& to);
    static tbVector3 Quantise(const tbVector3& direction, const Rules& rules);

    /// One frame of `dt` toward a target that lies along `toTarget`.
    void Step(const tbVector3& toTarget, f32 dt, const Rules& rules);
    void Reset() { m_turnTimer = 0.0f; }
    void SetDirection(const tbVector3& direction) { m_direction = direction; }
    const tbVector3& GetDirection() const { return m_direction; }
    f32 GetTurnTimer() const { return m_turnTimer; }

private:
    tbVector3 m_direction;
    f32 m_turnTimer = 0.0f;
};
