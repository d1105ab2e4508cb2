#pragma once

#include <cmath>

#include "core/tbTypes.h"

/// Three floats: positions, sizes, velocities. The world is 2D; z is carried along.
/// Every stored intermediate is a 32-bit float, so results match the game's own rounding.
struct tbVector3 {
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 z = 0.0f;

    constexpr tbVector3() = default;
    constexpr tbVector3(f32 x_, f32 y_, f32 z_) : x(x_), y(y_), z(z_) {}

    tbVector3 operator+(const tbVector3& o) const { return tbVector3(x + o.x, y + o.y, z + o.z); }
    tbVector3 operator-(const tbVector3& o) const { return tbVector3(x - o.x, y - o.y, z - o.z); }
    tbVector3 operator*(f32 s) const { return tbVector3(x * s, y * s, z * s); }
    tbVector3& operator+=(const tbVector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    tbVector3& operator-=(const tbVector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    bool operator==(const tbVector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const tbVector3& o) const { return !(*this == o); }

    /// Component-wise product.
    static tbVector3 Multiply(const tbVector3& a, const tbVector3& b) {
        return tbVector3(a.x * b.x, a.y * b.y, a.z * b.z);
    }

    static f32 Dot(const tbVector3& a, const tbVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    f32 LengthSquared() const { return x * x + y * y + z * z; }
    f32 Length() const { return std::sqrt(LengthSquared()); }
    static f32 LengthOf(const tbVector3& v) { return v.Length(); }
    static f32 DistanceSquared(const tbVector3& a, const tbVector3& b) { return (a - b).LengthSquared(); }
    static f32 Distance(const tbVector3& a, const tbVector3& b) { return (a - b).Length(); }

    /// Returns the source's length; out gets the unit vector only when that length is
    /// non-zero, so a zero vector leaves out as the caller had it.
    static f32 Normalize(const tbVector3& source, tbVector3& out) {
        const f32 length = source.Length();
        if (length != 0.0f) out = tbVector3(source.x / length, source.y / length, source.z / length);
        return length;
    }

    static void Subtract(const tbVector3& a, const tbVector3& b, tbVector3& out) { out = a - b; }
    static void MultiplyScalar(const tbVector3& v, f32 s, tbVector3& out) { out = v * s; }
    /// out := v with s added to every component.
    static void AddScalar(const tbVector3& v, f32 s, tbVector3& out) { out = tbVector3(v.x + s, v.y + s, v.z + s); }
    void Scale(f32 s) {
        x *= s;
        y *= s;
        z *= s;
    }

    /// The smaller (Max: the larger) of the two on each axis.
    static tbVector3 Min(const tbVector3& a, const tbVector3& b) {
        return tbVector3(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
    }
    static tbVector3 Max(const tbVector3& a, const tbVector3& b) {
        return tbVector3(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
    }
};

inline f32 Vec3DistanceSquared(const tbVector3& a, const tbVector3& b) { return tbVector3::DistanceSquared(a, b); }
inline f32 Vec3Distance(const tbVector3& a, const tbVector3& b) { return tbVector3::Distance(a, b); }

/// out := v, then made unit length when v is not the zero vector.
inline void Vec3Normalize(const tbVector3& v, tbVector3& out) {
    out = v;
    tbVector3::Normalize(v, out);
}

inline void Vec3AddInPlace(tbVector3& a, const tbVector3& b) { a += b; }
