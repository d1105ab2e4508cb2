#pragma once

#include "core/tbTypes.h"

/// One record of a card house's requirement list: a card battle to win (kind 0) or a set of
/// progress flags (any other kind), open once its prerequisites are met.
struct CardRequirement {
    uint32 kind;
    /// The battle's record name in the card data.
    const char* name;
    /// Kind 0: the battle's index, or kLookUpByName to find it by `name`; other kinds: a
    /// progress-flag mask.
    uint64 battle;
    /// Bit i: record i of the same list must be met first.
    uint64 prerequisites;
    /// Every bit must be set in the slot's uProgressFlags first.
    uint64 progressMask;

    static constexpr uint64 kLookUpByName = 100000;
};

/// The king campaign's card houses, where the card game is played for the house's prize.
class CardHouse {
public:
    static constexpr int32 kHouseCount = 4;
    static constexpr int32 kRequirementsPerHouse = 4;

    /// True for the game states of the four card houses.
    static bool IsCardHouseLevel(int32 levelId);
    /// The card battle whose win makes house `house` (0 to 3) champion; null for another house.
    static const char* GetChampionBattleName(int32 house);
    /// The requirement list of a game state and its length in `outCount`; a state without a
    /// house gives the first list and a count of 0.
    static const CardRequirement* GetRequirementList(int32 gameState, int32* outCount);
    /// The list of the current game state.
    static const CardRequirement* GetRequirementsForLevel(int32* outCount);
    /// How many of the four houses have their champion (the list's last record) beaten.
    static int32 CountChampionsDefeated();
    static bool AreAllChampionsDefeated() { return CountChampionsDefeated() == kHouseCount; }
};

/// Whether the records of a card house's requirement list are met and open.
class CardProgress {
public:
    static bool IsRequirementMet(const CardRequirement& record);
    /// Record `index` is open: every record its prerequisite mask names is met and every bit of
    /// its progress mask is set. The record itself is not tested.
    static bool AreAllRequirementsMet(const CardRequirement* list, int32 count, int32 index);
};
