#pragma once

#include "core/tbTypes.h"

/// What the brain's travel asks of the pad for one frame: the stick, the jump button and what it
/// knows of the way to its target.
struct BattleAISteer {
    /// -1 left, 0 neither, +1 right.
    int32 moveX = 0;
    bool up = false;
    bool down = false;
    /// Jump pressed or kept held this frame.
    bool jump = false;
    /// Close enough to the target point to stop travelling.
    bool arrived = false;
    /// No route to the target: the fighter heads straight for it.
    bool lost = false;
    /// The fighter is off the arena's standing ground (knocked off, falling past a ledge).
    bool offStage = false;
};
