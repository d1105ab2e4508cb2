#pragma once

#include "core/tbTypes.h"

struct tbVector3;

constexpr f32 kPi = 3.14159265f;
constexpr f32 kHalfPi = kPi * 0.5f;
constexpr f32 kTwoPi = kPi * 2.0f;
/// World units per pixel of the game's art.
constexpr f32 kPixelsToUnits = 0.1f;

/// A colour word: byte 0 (lowest) red, then green, blue, alpha.
typedef uint32 tbColor;
constexpr tbColor kWhite = 0xFFFFFFFFu;
constexpr tbColor kBlack = 0xFF000000u;
/// A colour multiplier that leaves the colour as it is.
constexpr tbColor kNoTint = kWhite;

/// a at t = 0, b at t = 1; t is not clamped, so it extrapolates outside [0, 1].
inline f32 tbLerp(f32 a, f32 b, f32 t) { return a + (b - a) * t; }
/// tbLerp on each component; t is not clamped.
void LerpVector(tbVector3& out, const tbVector3& a, const tbVector3& b, f32 t);

inline f32 AbsF(f32 x) { return x < 0.0f ? -x : x; }
inline f32 MaxFloat(f32 a, f32 b) { return a > b ? a : b; }
inline f32 Clamp01(f32 v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
/// min wins over max when the range is inverted.
inline f32 ClampF(f32 v, f32 min, f32 max) { return min > v ? min : (max < v ? max : v); }

/// True when v lies between a and b inclusive, whichever of the two is larger.
inline bool IsBetween(f32 a, f32 b, f32 v) { return a <= b ? (a <= v && v <= b) : (b <= v && v <= a); }

/// strcmp equality; neither string may be null.
bool StrEqual(const char* a, const char* b);

/// Moves value by step; lands exactly on target (and returns true) when this step reaches
/// or passes it.
bool ApproachValue(f32& value, f32 step, f32 target);

/// The four bytes, lowest first, each divided by 255.
void tbColorToFloats(tbColor color, f32 out[4]);
/// Per byte, truncated toward zero: LerpColor(0, 255, 0.5) has 127 in every byte.
tbColor LerpColor(tbColor a, tbColor b, f32 t);
