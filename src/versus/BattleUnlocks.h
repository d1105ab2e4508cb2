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

}  // namespace BattleUnlocks
