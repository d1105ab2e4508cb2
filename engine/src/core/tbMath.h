#pragma once

#include <cmath>

#include "core/tbTypes.h"

/// Sine and cosine of radians, computed through double precision.
inline f32 tbSin(f32 v) { return (f32)std::sin((f64)v); }
inline f32 tbCos(f32 v) { return (f32)std::cos((f64)v); }
/// v limited to [lo, hi]; lo must not exceed hi.
inline f32 tbClamp(f32 v, f32 lo, f32 hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline f32 tbMinF(f32 a, f32 b) { return a < b ? a : b; }

/// How far below a multiple of the step, as a share of the step, a value still counts as
/// that multiple.
constexpr f32 kTruncateStepTolerance = 1e-4f;

/// The largest multiple of step toward zero: (-3.5, 1.6) gives -3.2. A value a rounding error
/// short of a multiple is that multiple: a ground top of 0.8 plus 0.8 summed as 1.5999999
/// is one step of 1.6, not none. step must not be 0.
inline f32 tbTruncateToStep(f32 v, f32 step) {
    const f32 magnitude = std::fabs(v);
    const f32 size = std::fabs(step);
    f32 truncated = magnitude - std::fmod(magnitude, size);
    if (magnitude - truncated >= size * (1.0f - kTruncateStepTolerance)) truncated += size;
    return v < 0.0f ? -truncated : truncated;
}

/// Capacity that tbFormatBounded assumes for the buffer.
constexpr uint32 kFormatBoundedBufferSize = 2048;

/// Formats into a buffer of kFormatBoundedBufferSize bytes, writing at most maxCount
/// characters and always a terminator after them. Returns the characters written, or -1
/// when the text was cut.
int32 tbFormatBounded(char* buffer, uint32 maxCount, const char* format, ...) __attribute__((format(printf, 3, 4)));
