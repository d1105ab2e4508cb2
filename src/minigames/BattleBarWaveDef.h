#pragma once

#include "core/tbTypes.h"

struct BattleBarSpawnDef;

/// One wave of a battle, as its owner describes it; the owner keeps it alive while the battle runs.
struct BattleBarWaveDef {
    /// Seconds from the wave's start until its entities are placed.
    f32 startDelay = 0.0f;
    /// The wave is finished once the screen's enemy count is at most this.
    uint32 threshold = 0;
    /// Null-terminated; a record listed twice places two entities. Null places nothing.
    const BattleBarSpawnDef* const* spawns = nullptr;
};
