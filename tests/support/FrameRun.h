#pragma once

#include <type_traits>
#include <utility>

#include "core/tbTypes.h"

/// Runs a test's frames one at a time until a condition holds, for the tests that wait on a
/// state machine. `step` runs one frame (and records what the test traces); a step that returns
/// a bool ends the run at once, unmet, when it returns false. `done` is the condition.
namespace FrameRun {

/// The whole frames in `seconds` at sixty a second.
inline int32 FramesIn(f32 seconds) { return int32(seconds * 60.0f); }

/// The steps of a clock that adds `frame` to a float from zero while it is below `seconds`: the
/// count a loop over elapsed time takes, which the rounding of the sum can make one more.
inline int32 ClockSteps(f32 seconds, f32 frame) {
    int32 steps = 0;
    for (f32 t = 0.0f; t < seconds; t += frame) ++steps;
    return steps;
}

template <class Step>
bool StepOnce(Step& step) {
    if constexpr (std::is_void_v<decltype(step())>) {
        step();
        return true;
    } else {
        return step();
    }
}

/// Looks before every step: true at once when `done` holds already, else after the step it
/// comes true in; after `frames` steps it looks a last time.
template <class Step, class Done>
bool LookThenStep(int32 frames, Step&& step, Done&& done) {
    for (int32 i = 0; i < frames; ++i) {
        if (done()) return true;
        if (!StepOnce(step)) return false;
    }
    return done();
}

/// Looks after every step: true when `done` holds after one of at most `frames` steps, never
/// before the first.
template <class Step, class Done>
bool StepThenLook(int32 frames, Step&& step, Done&& done) {
    for (int32 i = 0; i < frames; ++i) {
        if (!StepOnce(step)) return false;
        if (done()) return true;
    }
    return false;
}

}  // namespace FrameRun
