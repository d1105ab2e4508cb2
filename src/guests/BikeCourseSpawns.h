#pragma once

#include "core/tbTypes.h"

class tbEnv;
class tbSpawnPoint;

/// The player spawn points a vehicle course names by a property: "bike" where the bikes start,
/// "battle" where a hero on foot takes over.
class BikeCourseSpawns {
public:
    static constexpr const char* kBike = "bike";
    static constexpr const char* kBattle = "battle";
    /// Player spawn points looked at, as the course levels place them first.
    static constexpr uint8 kSearched = 8;
    static constexpr uint32 kPlayerPointType = 1;

    /// Among the screen's first player spawn points, the one with `property`; null without.
    static tbSpawnPoint* Find(tbEnv* env, const char* property);
};
