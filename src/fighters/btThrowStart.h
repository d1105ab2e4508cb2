#pragma once

#include "math/tbVector3.h"
#include "core/tbTypes.h"

class tbPhysicsWorldComponent;

/// Where a thing thrown across from a fighter begins when a wall stands close in front of him.
class btThrowStart {
public:
    /// `start`, or short of the first wall (of the `mask` categories) met along height `y` from
    /// the thrower's middle `fromX` to it, by the thrown body's `halfWidth`.
    static tbVector3 ShortOfWall(tbPhysicsWorldComponent* world, f32 fromX, f32 y, const tbVector3& start,
                                 f32 halfWidth, uint32 mask);
};
