#pragma once

#include "core/tbTypes.h"

struct CardRequirement;

/// The king campaign's four card houses, one per world: the house's regulars and its champion
/// as a requirement list each, and what the save says of them. Houses 0 to 3 are the game states
/// 36, 55, 68 and 78.
class CardHouse {
public:
    static constexpr int32 kHouseCount = 4;
    static constexpr int32 kRequirementCount = 4;
    /// The last record of each list is the house's champion.
    static constexpr int32 kChampionIndex = kRequirementCount - 1;

    /// The list of a house's game state (327, the ending's fly-by of a card house, gives the
    /// second house's); any other state gives the first list and a count of 0.
    static const CardRequirement* GetRequirementList(int32 gameState, int32* outCount);
    static const CardRequirement* GetRequirementsForLevel(int32* outCount);
    /// The current game state is one of the four houses (not the fly-by).
    static bool IsCardHouseLevel();
    static bool IsCardHouseLevel(int32 gameState);
    /// The game state of house 0 to 3; -1 outside.
    static int32 GetHouseState(int32 houseIndex);
    static const char* GetDefeatedDialogueKey();
    /// Null (logged) for an index outside 0 to 3.
    static const char* GetChampionName(int32 houseIndex);
    /// The house's last card puzzle is won; false in the fourth house and outside the houses.
    static bool IsFinalPuzzleSolved();
    static int32 CountChampionsDefeated();
    static bool AreAllChampionsDefeated();
    /// At least one record of that state's list is met; false for a state without one.
    static bool IsAnyRequirementMet(int32 gameState);
    /// The champion of that state's house is beaten; false for a state without a house.
    static bool IsChampionDefeated(int32 gameState);
};
