#pragma once

#include <cmath>

#include "core/tbTypes.h"

inline f32 tbSin(f32 v) { return (f32)std::sin((f64)v); }
inline f32 tbCos(f32 v) { return (f32)std::cos((f64)v); }
inline f32 tbClamp(f32 v, f32 lo, f32 hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline f32 tbMinF(f32 a, f32 b) { return a < b ? a : b; }

/// The largest multiple of step toward zero: (-3.5, 1.6) gives -3.2. step must not be 0.
inline f32 tbTruncateToStep(f32 v, f32 step) {
    const f32 magnitude = std::fabs(v);
    const f32 truncated = magnitude - std::fmod(magnitude, step);
    return v < 0.0f ? -truncated : truncated;
}

/// Capacity that tbFormatBounded assumes for the buffer.
constexpr uint32 kFormatBoundedBufferSize = 2048;

/// Formats into a buffer of kFormatBoundedBufferSize bytes, writing at most maxCount
/// characters and always a terminator after them. Returns the characters written, or -1
/// when the text was cut.
int32 tbFormatBounded(char* buffer, uint32 maxCount, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
