#include "math/tbQuaternion.h"

#include <cmath>

void tbQuaternion::ToMatrix(const tbQuaternion& q, f32 out[16]) {
    const f32 w = q.w, x = q.x, y = q.y, z = q.z;
    out[0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
    out[1] = 2.0f * x * y - 2.0f * w * z;
    out[2] = 2.0f * x * z + 2.0f * w * y;
    out[3] = 0.0f;
    out[4] = 2.0f * x * y + 2.0f * w * z;
    out[5] = 1.0f - 2.0f * x * x - 2.0f * z * z;
    out[6] = 2.0f * y * z - 2.0f * w * x;
    out[7] = 0.0f;
    out[8] = 2.0f * x * z - 2.0f * w * y;
    out[9] = 2.0f * y * z + 2.0f * w * x;
    out[10] = 1.0f - 2.0f * x * x - 2.0f * y * y;
    out[11] = 0.0f;
    out[12] = 0.0f;
    out[13] = 0.0f;
    out[14] = 0.0f;
    out[15] = 1.0f;
}

tbVector3 tbQuaternion::Rotate(const tbQuaternion& q, const tbVector3& v) {
    f32 m[16];
    ToMatrix(q, m);
    return tbVector3(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
                     m[8] * v.x + m[9] * v.y + m[10] * v.z);
}

tbQuaternion QuatFromAxisAngle(f32 angle, const tbVector3& axis) {
    const f32 half = angle * 0.5f;
    const f32 s = std::sin(half);
    return tbQuaternion(std::cos(half), axis.x * s, axis.y * s, axis.z * s);
}

tbQuaternion QuatMultiply(const tbQuaternion& a, const tbQuaternion& b) {
    return tbQuaternion(a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                        a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w);
}

tbQuaternion QuatNormalize(const tbQuaternion& q) {
    const f32 length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (!(length > 0.0f)) return tbQuaternion();
    return tbQuaternion(q.w / length, q.x / length, q.y / length, q.z / length);
}
