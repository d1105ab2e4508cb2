#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// A rotation as a unit quaternion, w first.
struct tbQuaternion {
    f32 w = 1.0f;
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 z = 0.0f;

    constexpr tbQuaternion() = default;
    constexpr tbQuaternion(f32 w_, f32 x_, f32 y_, f32 z_) : w(w_), x(x_), y(y_), z(z_) {}

    /// The 4 x 4 rotation matrix in row order (16 floats, translation zero).
    static void ToMatrix(const tbQuaternion& q, f32 out[16]);
    /// v rotated by q (the upper 3 x 3 of ToMatrix applied to v).
    static tbVector3 Rotate(const tbQuaternion& q, const tbVector3& v);
};

/// The rotation of angle radians about axis (the axis is expected to be unit length).
tbQuaternion QuatFromAxisAngle(f32 angle, const tbVector3& axis);
/// The Hamilton product a b: the rotation b, then a.
tbQuaternion QuatMultiply(const tbQuaternion& a, const tbQuaternion& b);
/// q scaled to unit length (the identity for a zero quaternion), so that products of many
/// small turns stay rotations.
tbQuaternion QuatNormalize(const tbQuaternion& q);
