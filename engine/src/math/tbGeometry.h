#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

struct tbQuaternion;

/// Where two segments come closest: s and t are the clamped parameters on a and b, point lies on a.
struct tbSegmentsClosest {
    tbVector3 point;
    f32 s = 0.0f;
    f32 t = 0.0f;
};

/// Closest points of segments a0-a1 and b0-b1. Parallel or degenerate segments divide by zero;
/// callers avoid them.
tbSegmentsClosest ClosestPointSegmentSegment(const tbVector3& a0, const tbVector3& a1, const tbVector3& b0,
                                             const tbVector3& b1);

/// 2D crossing of two segments (x and y); point and s (the parameter on a) are written only
/// on a hit. Parallel segments never cross.
bool IntersectSegments2D(const tbVector3& a0, const tbVector3& a1, const tbVector3& b0, const tbVector3& b1,
                         tbVector3& point, f32& s);

/// The point of segment ab nearest to p; a zero-length segment gives its end point.
tbVector3 ClosestPointOnSegment(const tbVector3& a, const tbVector3& b, const tbVector3& p);

/// The distance from p to the nearest point of segment ab.
f32 DistanceToSegment(const tbVector3& a, const tbVector3& b, const tbVector3& p);

/// u x v, right-handed, not normalised.
tbVector3 CrossProduct(const tbVector3& u, const tbVector3& v);

/// The unit vector along u x v, or fallback when u and v are parallel (or one is zero).
tbVector3 NormalizedCross(const tbVector3& u, const tbVector3& v, const tbVector3& fallback);

/// A unit vector in the plane of u and v, at right angles to u: u x (u x v) normalised,
/// built on NormalizedCross (so fallback stands in for the plane's normal).
tbVector3 PerpendicularInPlane(const tbVector3& u, const tbVector3& v, const tbVector3& fallback);

/// a - b floor(a / b): the result carries the sign of b, unlike fmod.
f32 FloatModulo(f32 a, f32 b);

/// The unit quaternion of a rotation matrix (4 x 4, row order; the upper 3 x 3 is read).
tbQuaternion MatrixToQuaternion(const f32 m[16]);
