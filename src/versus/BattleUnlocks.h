#pragma once

#include "core/tbTypes.h"

/// The versus unlock conditions as the front end asks for them. Conditions 32 to 63 are the
/// message unlocks, bit n - 32 of the save data's uBattleMessagesUnlocked; the versus mode sets
/// them, the title screen reads them. Until the versus mode's own conditions exist, any other
/// number is never met.
/// The run flag opens every versus content for one run (a demonstration or a cheat).
namespace BattleUnlocks {

constexpr int32 kUnlockCount = 64;
/// The condition that brings the fifth sound-test notice and keeps the sound test open.
constexpr int32 kUnlock_SoundTest = 57;
/// Each versus fighter that can be unlocked has a bit of uBattleUnlocked; this many exist.
constexpr int32 kUnlockableFighterCount = 12;

constexpr int32 kFirstMessageUnlock = 32;
bool IsUnlockMet(int32 unlock);
bool IsContentUnlockedForRun();
void SetContentUnlockedForRun(bool on);
/// Every unlockable fighter's bit of uBattleUnlocked is set.
bool AreAllFightersUnlocked();

/// The unlock entries, 0 to 62: each is a bit of uBattleUnlocked, and of uBattleRevealUnlocked
/// for the reveal screen to present.
constexpr int32 kUnlockEntryCount = 63;
/// Whether unlock progress may be recorded now: not in practice, not in the game states 348 and
/// 349, and not while session flag 233 is set.
bool MayRecord();
/// Marks unlock entry `entry` earned (or, with `earned` false, takes it back) in the save data
/// when progress may be recorded; false when nothing was written. `player` is the slot that
/// earned it (-1 for none); the save keeps no player per entry.
bool Grant(int32 entry, bool earned, int32 player);

}  // namespace BattleUnlocks
