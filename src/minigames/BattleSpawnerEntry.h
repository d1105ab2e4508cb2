#pragma once

#include "core/tbTypes.h"

/// What an enemy adopted by a battle wave spawner reads of the spawner's current entry, in its
/// first update. The wave spawner (BattleBarSpawner) writes it from its record as it creates
/// the enemy, right before that update.
struct BattleSpawnerEntry {
    /// 1 asks the adopted enemy to leap in.
    static inline int32 s_leapIn = 0;
    /// The entry's mode word; 1 sends an adopted guard into its high jump.
    static inline int32 s_entryMode = 0;
};
