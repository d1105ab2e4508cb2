#pragma once

#include <vector>

#include "core/tbTypes.h"

struct CampFireSpawnRecord;

/// One wave of the camp fire's dream battle: its records, all spawned when the wave starts,
/// and the living-enemy count at or below which it is complete.
struct CampFireWave {
    f32 startDelay = 0.0f;
    int32 threshold = 0;
    uint8 flag = 0;
    /// A record may be listed twice: it then spawns twice.
    std::vector<const CampFireSpawnRecord*> records;
};
