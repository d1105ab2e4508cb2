#pragma once

#include <cmath>

#include "core/tbRandomStream.h"
#include "math/tbVector3.h"

/// The engine-wide stream. Its seed is known (the application stores it), so an input
/// recording can replay a run with the same numbers.
extern tbRandomStream g_randomStream;

namespace tbRandom {

inline void Seed(uint32 seed) { g_randomStream.Seed(seed); }
inline uint32 Next() { return g_randomStream.Next(); }
inline f32 Float(f32 max) { return g_randomStream.Float(max); }
inline f32 Range(f32 min, f32 max) { return g_randomStream.Range(min, max); }
/// A unit vector at a random angle in the x-y plane.
inline void UnitCircle(tbVector3& out) {
    const f32 angle = g_randomStream.Unit() * 6.2831855f;
    out = tbVector3(std::cos(angle), std::sin(angle), 0.0f);
}

}  // namespace tbRandom
