#pragma once

#include "tbTypes.h"

/// Three floats: positions, sizes, velocities. The world is 2D; z is carried along.
struct tbVector3 {
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 z = 0.0f;

    constexpr tbVector3() = default;
    constexpr tbVector3(f32 x_, f32 y_, f32 z_) : x(x_), y(y_), z(z_) {}

    tbVector3 operator+(const tbVector3& o) const { return tbVector3(x + o.x, y + o.y, z + o.z); }
    tbVector3 operator-(const tbVector3& o) const { return tbVector3(x - o.x, y - o.y, z - o.z); }
    tbVector3 operator*(f32 s) const { return tbVector3(x * s, y * s, z * s); }
    tbVector3& operator+=(const tbVector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    tbVector3& operator-=(const tbVector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    bool operator==(const tbVector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const tbVector3& o) const { return !(*this == o); }

    /// Component-wise product.
    static tbVector3 Multiply(const tbVector3& a, const tbVector3& b) {
        return tbVector3(a.x * b.x, a.y * b.y, a.z * b.z);
    }
};
