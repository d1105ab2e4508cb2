#pragma once

#include "core/tbTypes.h"

/// What a versus match leaves behind for the tally, per battle slot: the statistics the match
/// counted and, for the story kind, its own arrays of the first six. They outlive the match and
/// are cleared when a new one is set up. The winner flags are the set-up's own.
class BattleResults {
public:
    static constexpr int32 kSlotCount = 8;
    struct Record {
        int32 kos = 0;
        int32 deaths = 0;
        /// Damage taken, in half points.
        int32 damage = 0;
        /// Gems, or the target score in a target match.
        int32 gems = 0;
        int32 food = 0;
        int32 powerups = 0;
        int32 targetsHit = 0;
        int32 chain = 0;
        /// Percent.
        int32 accuracy = 0;
        /// Seconds.
        f32 runTime = 0.0f;
    };
    /// Damage taken as the records keep it (statistic 2 of a round): in half points.
    static int32 HalfPoints(f32 damageTaken) { return int32(damageTaken * 2.0f); }
    /// The record of a slot (null for a bad slot); `story` the story kind's arrays.
    static Record* Get(int32 slot, bool story = false);
    static bool IsWinner(int32 slot);
    static void SetWinner(int32 slot, bool won);
    /// Every record back to zeros.
    static void Reset();

private:
    static Record s_records[kSlotCount];
    static Record s_story[kSlotCount];
};
