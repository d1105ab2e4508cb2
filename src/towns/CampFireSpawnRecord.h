#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// One enemy of the camp fire's dream waves: what the wave battle creates, where, facing which
/// way and how long after its wave starts.
struct CampFireSpawnRecord {
    uint8 leading = 0;
    int32 entityType = 0;
    tbVector3 position;
    /// x is the facing (1 or -1); y and z are 1.
    tbVector3 direction = tbVector3(1.0f, 1.0f, 1.0f);
    f32 delay = 0.0f;
    int32 secondWord = 0;
    /// The living-enemy counter counts it from its spawner's creation on, so its wave is not
    /// complete before it has appeared.
    uint8 counted = 0;
};
