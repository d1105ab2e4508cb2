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
    /// Off the arena with no jump left to get back: the fighter's own recovery move (its
    /// special, button 6, with up held) is what would help now.
    bool special = false;
    /// Off the arena: how far the point the fighter aims for inside the nearest ledge lies
    /// across and above the fighter's feet (below 0 when below).
    f32 ledgeDX = 0.0f;
    f32 ledgeDY = 0.0f;
    /// The kind of the route's link being taken (BattleNavGraph::LinkKind), -1 on the last run
    /// to the target or without a route.
    int32 linkKind = -1;
};
