#include "tbGeometry.h"

#include "tbMathUtil.h"
#include "tbVector3.h"

void ClosestPointSegmentSegment(const tbVector3& a0, const tbVector3& a1, const tbVector3& b0,
                                const tbVector3& b1, tbVector3& point, f32& s, f32& t) {
    const tbVector3 d1 = a1 - a0;
    const tbVector3 d2 = b1 - b0;
    const tbVector3 r = a0 - b0;
    const f32 a = tbVector3::Dot(d1, d1);
    const f32 b = tbVector3::Dot(d1, d2);
    const f32 c = tbVector3::Dot(d1, r);
    const f32 e = tbVector3::Dot(d2, d2);
    const f32 f = tbVector3::Dot(d2, r);
    const f32 sRaw = (b * f - c * e) / (a * e - b * b);
    // t is taken from the unclamped s on purpose: callers rely on this pairing.
    const f32 tRaw = (f + b * sRaw) / e;
    s = ClampF(sRaw, 0.0f, 1.0f);
    t = ClampF(tRaw, 0.0f, 1.0f);
    point = a0 + d1 * s;
}

bool IntersectSegments2D(const tbVector3& a0, const tbVector3& a1, const tbVector3& b0,
                         const tbVector3& b1, tbVector3& point, f32& s) {
    const f32 denominator = (a1.x - a0.x) * (b1.y - b0.y) - (b1.x - b0.x) * (a1.y - a0.y);
    if (denominator == 0.0f) return false;
    const f32 u = ((b1.x - b0.x) * (a0.y - b0.y) - (a0.x - b0.x) * (b1.y - b0.y)) / denominator;
    if (u < 0.0f || u > 1.0f) return false;
    const f32 v = ((a1.x - a0.x) * (a0.y - b0.y) - (a0.x - b0.x) * (a1.y - a0.y)) / denominator;
    if (v < 0.0f || v > 1.0f) return false;
    point = a0 + (a1 - a0) * u;
    s = u;
    return true;
}

tbVector3 ClosestPointOnSegment(const tbVector3& a, const tbVector3& b, const tbVector3& p) {
    const tbVector3 ab = b - a;
    const f32 length = ab.Length();
    // Dividing by a zero length would give NaN; the segment is then a single point.
    if (length == 0.0f) return b;
    const tbVector3 d(ab.x / length, ab.y / length, ab.z / length);
    const f32 t = tbVector3::Dot(p - a, d);
    if (t < 0.0f) return a;
    if (t > length) return b;
    return a + d * t;
}

f32 DistanceToSegment(const tbVector3& a, const tbVector3& b, const tbVector3& p) {
    return (ClosestPointOnSegment(a, b, p) - p).Length();
}
