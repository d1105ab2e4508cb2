#include "physics/tbTimeOfImpact.h"

#include <algorithm>

#include <box2d/b2_distance.h>
#include <box2d/b2_shape.h>

namespace {
constexpr int32 kMaxIterations = 64;
}

tbTimeOfImpact::Result tbTimeOfImpact::Compute(const b2Shape* moving, const b2Transform& start, const b2Vec2& motion,
                                               const b2Shape* still, const b2Transform& stillTransform, f32 slop) {
    if (slop <= 0.0f) slop = kDefaultSlop;
    const f32 totalRadius = moving->m_radius + still->m_radius;
    const f32 target = std::max(slop, totalRadius - 3.0f * slop);
    const f32 tolerance = 0.25f * slop;

    b2DistanceInput input;
    input.proxyA.Set(moving, 0);
    input.proxyB.Set(still, 0);
    input.transformB = stillTransform;
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;

    Result result;
    f32 t = 0.0f;
    for (int32 iteration = 0; iteration < kMaxIterations; ++iteration) {
        input.transformA = b2Transform(start.p + t * motion, start.q);
        b2DistanceOutput output;
        b2Distance(&output, &cache, &input);
        result.pointA = output.pointA;
        result.pointB = output.pointB;
        if (output.distance <= 0.0f && iteration == 0) {
            result.state = kOverlapped;
            result.t = 0.0f;
            return result;
        }
        if (output.distance < target + tolerance) {
            result.state = kTouching;
            result.t = t;
            return result;
        }
        // The distance to a convex set along a straight path is convex in t, so the tangent
        // step never passes the first touch.
        const b2Vec2 n = (1.0f / output.distance) * (output.pointB - output.pointA);
        const f32 closing = b2Dot(motion, n);
        if (closing <= b2_epsilon) break;
        t += (output.distance - target) / closing;
        if (t >= 1.0f) break;
    }
    if (t < 1.0f && result.state == kSeparated) {
        // Out of iterations while still closing in: report the last safe time.
        b2DistanceOutput output;
        input.transformA = b2Transform(start.p + t * motion, start.q);
        b2Distance(&output, &cache, &input);
        if (output.distance < target + 16.0f * tolerance) {
            result.state = kTouching;
            result.t = t;
            result.pointA = output.pointA;
            result.pointB = output.pointB;
            return result;
        }
    }
    result.state = kSeparated;
    result.t = 1.0f;
    return result;
}
