#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// One entity of a battle wave, as its owner describes it. The owner keeps the record alive for
/// as long as the battle runs; the waves only point at it.
struct BattleBarSpawnDef {
    /// The entity factory's type id.
    int32 entityType = 0;
    tbVector3 position;
    /// Handed to the entity's constructor: an x of -1 faces left.
    tbVector3 scale = tbVector3(1.0f, 1.0f, 1.0f);
    /// Seconds after its wave has placed it before the entity is created.
    f32 delay = 0.0f;
    /// 1: the spawner holds one unit of the screen's enemy count for as long as it lives.
    uint8 countsAsEnemy = 0;
    /// What the spawner publishes for the entity it adopts (BattleSpawnerEntry): 1 asks it to
    /// leap in, and the entry mode word (1 sends a guard into its high jump).
    uint8 leapIn = 0;
    int32 entryMode = 0;
};
