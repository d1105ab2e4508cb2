#pragma once

#include "core/tbTypes.h"

/// The king campaign's card houses, where the card game is played for the house's prize.
class CardHouse {
public:
    /// True for the game states of the four card houses.
    static bool IsCardHouseLevel(int32 levelId);
    /// The card battle whose win makes house `house` (0 to 3) champion; null while the houses'
    /// requirement tables are not there.
    static const char* GetChampionBattleName(int32 house);
};
