#include "math/tbGeometry.h"

#include <cmath>

#include "math/tbMathUtil.h"
#include "math/tbQuaternion.h"
#include "math/tbVector3.h"

tbSegmentsClosest ClosestPointSegmentSegment(const tbVector3& a0, const tbVector3& a1, const tbVector3& b0,
                                             const tbVector3& b1) {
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
    tbSegmentsClosest closest;
    closest.s = ClampF(sRaw, 0.0f, 1.0f);
    closest.t = ClampF(tRaw, 0.0f, 1.0f);
    closest.point = a0 + d1 * closest.s;
    return closest;
}

bool IntersectSegments2D(const tbVector3& a0, const tbVector3& a1, const tbVector3& b0, const tbVector3& b1,
                         tbVector3& point, f32& s) {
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

tbVector3 CrossProduct(const tbVector3& u, const tbVector3& v) {
    return tbVector3(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
}

tbVector3 NormalizedCross(const tbVector3& u, const tbVector3& v, const tbVector3& fallback) {
    const tbVector3 n = CrossProduct(u, v);
    const f32 length = n.Length();
    if (length == 0.0f) return fallback;
    return tbVector3(n.x / length, n.y / length, n.z / length);
}

tbVector3 PerpendicularInPlane(const tbVector3& u, const tbVector3& v, const tbVector3& fallback) {
    const tbVector3 n = NormalizedCross(u, v, fallback);
    tbVector3 out = CrossProduct(u, n);
    tbVector3::Normalize(out, out);
    return out;
}

f32 FloatModulo(f32 a, f32 b) { return a - b * std::floor(a / b); }

tbQuaternion MatrixToQuaternion(const f32 m[16]) {
    const f32 m00 = m[0], m01 = m[1], m02 = m[2];
    const f32 m10 = m[4], m11 = m[5], m12 = m[6];
    const f32 m20 = m[8], m21 = m[9], m22 = m[10];
    const f32 trace = m00 + m11 + m22;
    tbQuaternion q;
    if (trace > 0.0f) {
        const f32 s = std::sqrt(trace + 1.0f) * 2.0f;  // 4 w
        q.w = 0.25f * s;
        q.x = (m21 - m12) / s;
        q.y = (m02 - m20) / s;
        q.z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const f32 s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;  // 4 x
        q.w = (m21 - m12) / s;
        q.x = 0.25f * s;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
    } else if (m11 > m22) {
        const f32 s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;  // 4 y
        q.w = (m02 - m20) / s;
        q.x = (m01 + m10) / s;
        q.y = 0.25f * s;
        q.z = (m12 + m21) / s;
    } else {
        const f32 s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;  // 4 z
        q.w = (m10 - m01) / s;
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.z = 0.25f * s;
    }
    return q;
}
