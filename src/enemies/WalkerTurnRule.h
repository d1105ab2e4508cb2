#pragma once

#include "core/tbTypes.h"

/// When a ground walker turns back: no ground under a probe ahead, a wall on the side it faces,
/// or (when it keeps to the room) the camera's bounds one step ahead; after a turn it waits out
/// a cooldown before the next. One row serves each walker; the checks are the walker's own
/// probes (`EnemyEntity::IsWalkTurnDue`).
struct WalkerTurnRule {
    /// The ledge probe: how far down it looks and how far ahead of the centre it starts.
    f32 ledgeDepth;
    f32 ledgeAhead;
    /// How far ahead the camera's bounds are looked for (0: the bounds are not looked at).
    f32 boundStep;
    /// Seconds after a turn before the walker may turn again.
    f32 cooldown;
};
