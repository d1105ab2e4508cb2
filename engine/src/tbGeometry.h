#pragma once

#include "tbTypes.h"

struct tbVector3;

/// Closest points of two segments: s and t are the clamped parameters on a and b, point
/// lies on a. Parallel or degenerate segments divide by zero; callers avoid them.
void ClosestPointSegmentSegment(const tbVector3& a0, const tbVector3& a1, const tbVector3& b0,
                                const tbVector3& b1, tbVector3& point, f32& s, f32& t);

/// 2D crossing of two segments (x and y); point and s (the parameter on a) are written only
/// on a hit. Parallel segments never cross.
bool IntersectSegments2D(const tbVector3& a0, const tbVector3& a1, const tbVector3& b0,
                         const tbVector3& b1, tbVector3& point, f32& s);

/// The point of segment ab nearest to p; a zero-length segment gives its end point.
tbVector3 ClosestPointOnSegment(const tbVector3& a, const tbVector3& b, const tbVector3& p);

f32 DistanceToSegment(const tbVector3& a, const tbVector3& b, const tbVector3& p);
