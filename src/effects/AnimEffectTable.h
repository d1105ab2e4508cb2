#pragma once

#include "core/tbTypes.h"

/// One row of the effect table: what an anim effect of that type plays.
struct AnimEffectRow {
    const char* bundle;
    const char* sequence;
    /// The anim's z offset.
    f32 depth;
    /// Handed to PlaySequence: 1 once, 2 twice, -1 endless.
    int32 loops;
    /// Palette manager index, -1 for the bundle's own.
    int32 palette;
};

/// The effect types every part of the game plays by number.
namespace AnimEffectTable {

constexpr int32 kRowCount = 44;

enum Type : int32 {
    kType_Poof = 0,
    kType_HeroSplash = 1,
    kType_FastPoof = 21,
    kType_RisingPoof = 26,
    kType_SinkingPoof = 28,
    kType_LocketEnergy = 29,
    kType_RisingFlames = 31,
    kType_FallingCreature = 36,
    kType_HeartParticles = 40,
    kType_WaterBattleSplash = 43,
};

/// The row of a type, null outside the table.
const AnimEffectRow* GetRow(int32 type);

}  // namespace AnimEffectTable
