#pragma once

#include "core/tbTypes.h"

/// What each stage holds: the song scrolls that belong to it and its collectable totals (the
/// alchemist's coins, the reaper's red skulls, the king's coins).
namespace StageItemTotals {

constexpr int32 kSongScrollBitCount = 47;
constexpr int32 kMaxScrollsPerStage = 5;

/// The stage (game state) a song scroll bit belongs to for a hero type; -1 for the bits of
/// no stage (0 to 5 and 13) and bits past 46.
int32 GetSongScrollStage(int32 bit, uint32 heroType);

}  // namespace StageItemTotals

int32 GetStageDevoveCoinTotal(int32 gameState);
int32 GetStageSkullTotal(int32 gameState);
int32 GetStageZovaCoinTotal(int32 gameState);
/// The index (0 to 63) of the lowest set bit; 64 for zero.
int32 LowestSetBitIndex(uint64 mask);
