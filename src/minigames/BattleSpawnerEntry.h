#pragma once

#include "core/tbTypes.h"

/// What an enemy adopted by a battle wave spawner reads of the spawner's current entry. The
/// wave spawner writes it as it adopts an enemy; until it exists nothing does, and the value
/// stays 0.
struct BattleSpawnerEntry {
    /// 1 asks the adopted enemy to leap in.
    static inline int32 s_leapIn = 0;
};
