#pragma once

#include "core/tbTypes.h"

/// One challenge: the state that plays it, its texts in "loctext/menus.stb", the hero it is
/// played with and the bit that records its clear.
struct ChallengeEntry {
    int32 state;
    const char* nameKey;
    const char* descriptionKey;
    /// 0 first hero, 1 alchemist, 2 reaper, 3 king.
    int32 heroType;
    /// The campaign whose challenge words hold the clear bit.
    int32 campaign;
    /// 0 to 127 within the campaign's challenge words.
    int32 clearBit;
    /// 0 a numbered challenge, -1 a boss challenge.
    int32 kind;
    /// Above 0 when a second player is required.
    int32 secondPlayer;
};

/// Every challenge, campaign by campaign in the order the challenge screen lists them.
namespace ChallengeTable {
constexpr int32 kCount = 105;

int32 GetCount();
/// Row `index`; null outside 0 to 104.
const ChallengeEntry* GetEntry(int32 index);
/// The last row of the state (every state has at most one), -1 for any other state.
int32 FindIndexByState(int32 state);
/// The row of the state, null for any other state.
const ChallengeEntry* FindByState(int32 state);
/// Every row of the hero is cleared in the save data (rows of kind 4 aside).
bool AllClearedForHero(int32 heroType);
}  // namespace ChallengeTable
