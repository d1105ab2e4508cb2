#pragma once

#include "core/tbTypes.h"

/// The versus unlock table and the save's bit sets that record it. Entries 0 to 11 open
/// fighters, 12 to 14 costumes, 15 to 34 palettes, 35 to 55 stages (their value is the stage's
/// game state) and 56 to 62 the other rewards (the sound test among them), which are not
/// counted towards "everything unlocked".
///
/// Where each entry is kept in the save record:
/// - unlocked: bit `entry` of uBattleUnlocked; entries 56 to 62 also bit `entry - 56` of
///   uBattleRevealUnlocked2 (the second set);
/// - waiting to be presented: bit `entry` of uBattleRevealUnlocked, set with the unlock;
/// - revealed (presented): bit `entry` of uBattleRevealShown, or of uBattleRevealShown2 by
///   `entry - 56` for the other rewards;
/// - completed: bit `entry` of uBattleMultiUnlocked;
/// - content: costumes in uBattleCostumesUnlocked, palettes in uBattlePalettesUnlocked, stages in
///   uBattleStagesUnlocked (bit = stage table index) and the other rewards in
///   uBattleMessagesUnlocked (bit `entry - 56`); a fighter's content is its unlocked bit.
/// - seen on the setup screen: fighters in uBattleCharsUnlocked (bit = character entry), stages
///   in uBattleStagesSeen, with the stages unlocked but not yet seen in uBattleStagesReveal.
/// The run flag opens every versus content for one run (the title's temporary unlock-all).
namespace BattleUnlocks {

/// The order the reveal screen presents them in.
enum Category : int32 {
    kCategory_None = 0,
    kCategory_Character = 1,
    kCategory_Stage = 2,
    kCategory_Palette = 3,
    kCategory_Costume = 4,
    kCategory_Other = 5,
};

/// What an entry's condition counts (its first condition word).
enum Condition : int32 {
    kCondition_None = 0,
    kCondition_MatchesPlayed = 1,
    kCondition_StoryClears = 2,
    kCondition_StoryClearWith = 3,
    kCondition_TargetsCleared = 4,
    kCondition_KnockOuts = 5,
    kCondition_UnlockCount = 6,
};

struct Entry {
    int32 index;
    /// A second number the unlocks screen shows beside the entry (a count or a fighter).
    int32 extra;
    /// The entry's description text is "battle_unlock_desc_%i" of this number.
    int32 descriptionNumber;
    int32 category;
    /// Characters: the character entry; stages: the game state; the others: their own number.
    int32 value;
    bool counted;
    /// The condition: what is counted, how many and of which fighter (-1 any).
    int32 conditions[3];
    /// Where the unlocks screen lists it.
    int32 order;
};

constexpr int32 kUnlockCount = 64;
constexpr int32 kUnlockEntryCount = 63;
constexpr int32 kFirstOtherEntry = 56;
/// The sound test (it brings the versus sound-test notice and keeps the sound test open).
constexpr int32 kUnlock_SoundTest = 57;
/// The reward whose absence lets the title accept the unlock-all sequences.
constexpr int32 kUnlock_AllSequences = 58;
/// Each versus fighter that can be unlocked has an entry; this many exist.
constexpr int32 kUnlockableFighterCount = 12;

/// What the unlocks list may tell of a locked entry: its name once both conditions are met, its
/// category once the second is; -2 is always met, -1 never, anything else is an entry that must
/// be unlocked. The sample table tells every name.
struct NameConditions {
    int32 first;
    int32 second;
};

const Entry* GetEntry(int32 index);
NameConditions GetNameConditions(int32 index);
/// The entry that must be unlocked before the list describes this one (-1: none).
int32 GetDescriptionCondition(int32 index);
/// The unlocks list shows (and counts) the counted entries only.
bool IsListed(int32 index);
int32 GetEntryCount();
/// The entry's name key ("battle_unlock_%i") and its category's ("battle_unlock_category_%i").
void GetEntryName(int32 index, char* out, int32 size);
const char* GetCategoryKey(int32 category);

/// Bit n of the first unlocked set (0 to 63).
bool IsUnlocked(int32 n);
/// Whether an entry is unlocked: the second set for the other rewards, the first for the rest.
bool IsEntryUnlocked(int32 index);
/// Condition n is met when its entry is unlocked; numbers past the table never are.
bool IsUnlockMet(int32 condition);
bool IsRevealed(int32 index);
bool IsCompleted(int32 index);
/// Some of the entries (a mask of entry bits) are completed.
bool IsCompletedMulti(uint64 entries);
/// Unlocks an entry: only a counted one unless forced. Sets the unlocked, waiting and content
/// bits; false (and nothing written) for a refused or unknown entry.
bool Unlock(int32 index, bool force);
void MarkSeen(int32 index);
/// The next entry from `start` of the category (0 any) that is unlocked and not revealed; -1 none.
int32 FindUnrevealed(int32 start, int32 category);
bool HasUnseenUnlock();
/// Leaves a versus session for `target`: through the unlock reveal (which then returns to the
/// target) while an unlock waits to be seen, else straight there.
void LeaveThroughReveal(int32 target);
bool AreAllUnlocked();
bool AreAllCompleted();

/// Character entries whose fighter was unlocked and not yet seen on the setup grid (bit =
/// character entry).
uint64 GetNewCharacterMask();
/// Stage table indices whose stage was unlocked and not yet seen.
uint64 GetNewStageMask();
/// A character entry that an unlock entry opens and that is still closed.
bool IsCharacterLocked(int32 character);
/// A stage (by game state) that an unlock entry opens and that is still closed.
bool IsStageLocked(int32 state);

bool IsContentUnlockedForRun();
void SetContentUnlockedForRun(bool on);
/// Every fighter entry is unlocked.
bool AreAllFightersUnlocked();

/// Whether unlock progress may be recorded now: not in practice, not in the game states 348 and
/// 349, and not while session flag 233 is set.
bool MayRecord();
/// Marks unlock entry `entry` earned (or, with `earned` false, takes it back) in the save data
/// when progress may be recorded; false when nothing was written. `player` is the slot that
/// earned it (-1 for none); the save keeps no player per entry.
bool Grant(int32 entry, bool earned, int32 player);

}  // namespace BattleUnlocks
