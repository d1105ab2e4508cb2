#pragma once

#include "core/tbTypes.h"

/// One row of a random move choice: rolls up to `lastRoll` pick `state` (none when below 0) and
/// restart the think timer with a draw between the two times; a mover with a fixed cycle takes
/// `patternTime` instead.
struct MoveRow {
    int32 lastRoll;
    int32 state;
    f32 minTime, maxTime;
    f32 patternTime = 0.0f;
};
