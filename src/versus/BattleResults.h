#pragma once

#include "core/tbTypes.h"

/// What a versus match counts, per battle slot: the statistics and, for the story kind, its own
/// arrays of the first six, and the lives each slot plays on. The running match writes them (the
/// battle manager is the only writer of the lives; it copies the fighters' own counters in every
/// frame), every screen reads them here, and they outlive the match for the tally until a new
/// one is set up. The winner flags are the set-up's own.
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
        /// The lives the slot plays on: the stock it was dealt, plus the lives team-mates gave
        /// it, less those it gave away (0 without a stock, below 0 a stock match's unlimited
        /// lives). `livesLimited` says whether its knock-outs can use them up.
        int32 lives = 0;
        bool livesLimited = false;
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
