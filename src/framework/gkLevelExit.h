#pragma once

#include "core/tbTypes.h"

/// Where an exit out of a level leads. Without a state the level is completed the way its
/// campaign completes it (its progress bits, the next state and its fades); with one the
/// players leave straight into that state with what they carry.
struct gkLevelExit {
    static constexpr int32 kCompleteLevel = -1;

    int32 state = kCompleteLevel;
    /// The completion marks the level's secret bits instead of its ordinary ones.
    bool secret = false;
    /// The completion leaves under the white wipe.
    bool wipe = false;
};
