#pragma once

#include <box2d/b2_math.h>

#include "core/tbTypes.h"

class b2Shape;

/// When a shape moved along a straight line without turning first touches a shape held still.
/// The stopping distance follows the slop the caller gives, which the library's own
/// time-of-impact query fixes at build time.
class tbTimeOfImpact {
public:
    enum State { kSeparated, kTouching, kOverlapped };

    static constexpr f32 kDefaultSlop = 0.001f;

    struct Result {
        State state = kSeparated;
        /// Fraction of the motion at which the shapes touch; 1 when they never do.
        f32 t = 1.0f;
        /// Closest points of the moving and the still shape at t.
        b2Vec2 pointA = b2Vec2(0.0f, 0.0f);
        b2Vec2 pointB = b2Vec2(0.0f, 0.0f);
    };

    /// `moving` from `start` along `motion` against `still` (its first child) at `stillTransform`;
    /// slop 0 means kDefaultSlop.
    static Result Compute(const b2Shape* moving, const b2Transform& start, const b2Vec2& motion, const b2Shape* still,
                          const b2Transform& stillTransform, f32 slop);
};
