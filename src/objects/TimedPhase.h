#pragma once

#include "core/tbTypes.h"

class tbEnv;
class tbSpawnPoint;

/// Where a timed object stands in its cycle on the screen clock, so that objects of equal
/// settings run in step however late each one is built.
class TimedPhase {
public:
    /// (clock + offset) modulo the cycle, never negative (a negative offset names the phase
    /// that far back in the cycle); 0 for a cycle of no length.
    static f32 At(f32 clock, f32 offset, f32 cycle);
    /// The same on the gameplay screen's clock (0 without one).
    static f32 OnScreen(tbEnv* env, f32 offset, f32 cycle);
    /// The screen clock of the gameplay screen, 0 elsewhere.
    static f32 ScreenClock(tbEnv* env);
    /// A timing key in seconds: absent is `fallback`; negative or not a number is logged under
    /// `who` and counts as 0.
    static f32 ReadTime(const tbSpawnPoint* point, const char* key, f32 fallback, const char* who);
};
