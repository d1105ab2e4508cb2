#pragma once

#include "core/tbTypes.h"
#include "fighters/BattleAISteer.h"
#include "math/tbVector3.h"

class btPlayer;

/// The travel part of a computer fighter's brain: follows a route over the arena's navigation
/// data toward a target point and says each frame which stick direction and jump that takes.
class BattleAINavigator {
public:
    /// Forgets the current route (after a respawn, a teleport or a knock-back).
    void Reset();
    /// One frame of travel of `fighter` toward `target`; fills `out`.
    void Steer(btPlayer* fighter, const tbVector3& target, f32 dt, BattleAISteer* out);
};
