#pragma once

#include <cmath>

#include "core/tbRandomStream.h"
#include "math/tbVector3.h"

/// The engine-wide stream. Its seed is known (the application stores it), so an input
/// recording can replay a run with the same numbers.
extern tbRandomStream g_randomStream;

namespace tbRandom {

/// The engine stream's calls, as tbRandomStream's: every draw here moves the replayed sequence on.
inline void Seed(uint32 seed) { g_randomStream.Seed(seed); }
inline uint32 Next() { return g_randomStream.Next(); }
inline f32 Float(f32 max) { return g_randomStream.Float(max); }
inline f32 Range(f32 min, f32 max) { return g_randomStream.Range(min, max); }
/// Next() / 2147483647 divided in double precision: [0, 1], as the stream's own float draws.
inline f32 Unit() { return g_randomStream.Unit(); }
/// Next() / 2147483647 divided in float: the draw is rounded to a float first, so 1.0 comes up
/// more often and a value may differ from Unit() in its last bit. [0, 1].
inline f32 UnitF() { return f32(Next()) / 2147483647.0f; }
/// a + (b - a) * UnitF(): from a to b itself, downward when b < a.
inline f32 RangeF(f32 a, f32 b) { return a + (b - a) * UnitF(); }
/// A unit vector at a random angle in the x-y plane.
inline void UnitCircle(tbVector3& out) {
    const f32 angle = g_randomStream.Unit() * 6.2831855f;
    out = tbVector3(std::cos(angle), std::sin(angle), 0.0f);
}

}  // namespace tbRandom
