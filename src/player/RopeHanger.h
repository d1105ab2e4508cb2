#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// A player hanging from a rope, as the enemies that cut ropes see it. The rappelling guest
/// hero fills it; an enemy asks its target for it and leaves a target without one alone.
class RopeHanger {
public:
    /// The rope's point level with `y` (as far below the rope's top as `y` is); false while
    /// the player hangs from no rope.
    virtual bool FindRopePointAt(f32 y, tbVector3* point) const = 0;

protected:
    ~RopeHanger() = default;
};
