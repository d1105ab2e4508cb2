#pragma once

#include "core/tbTypes.h"

/// What a versus platter holds: a weighted draw over the loot kinds. Each platter row of the
/// battle item table that the set-up has in play adds its kind with its weight; the weights run
/// up as thresholds over [0, 1], and the draw falls on the first threshold above it.
namespace BattlePlatterLoot {
/// The most thresholds a draw uses (one per row of the battle item table).
constexpr int32 kThresholdMax = 23;
/// The kind a draw without thresholds gives: the platter opens empty.
constexpr int32 kNoLoot = 23;
/// The target mode draws over [0, kTargetRange): past the last threshold the platter holds
/// the target bonus.
constexpr f32 kTargetRange = 1.2f;
constexpr int32 kTargetBonusKind = 9;

/// The loot kind and weight of a row of the battle item table (weight 0 for a row that is no
/// platter loot).
struct Weight {
    int32 kind;
    f32 weight;
};
Weight GetWeight(int32 row);
/// The thresholds of the rows in play, ascending, the last 1.0, with the kind of each; their
/// count (0 when no platter row is in play).
int32 BuildThresholds(f32 thresholds[kThresholdMax], int32 kinds[kThresholdMax]);
/// The kind a draw `unit` in [0, 1] gives: scaled to the target range in the target mode.
int32 Choose(f32 unit, bool targetMode);
}  // namespace BattlePlatterLoot
