#pragma once

#include "core/tbTypes.h"

class CardGameCard;

/// What a round of a card match brought, as the match hands it to the results prompt: the card
/// won or lost, the deck slot it emptied, the money and crown coins, and what may follow.
struct CardResults {
    /// Card types of the round's card; only the first is set, 0 or less is none.
    int32 rewardCards[3] = {};
    /// The player's deck slot that lost its card after a lost round, -1 for none.
    int32 deckSlot = 0;
    int32 money = 0;
    /// The first collection bit of the battle's crown coins, -1 for none.
    int32 coinBit = -1;
    int32 coins = 0;
    /// 0 the player won, 1 lost, 2 a draw.
    int32 result = 0;
    /// The battle record, negative without one.
    int32 battle = 0;
    bool canEdit = false;
    bool lastRound = true;
    /// The card that stood for the stake on the board; the prompt takes it over.
    CardGameCard* stakeCard = nullptr;

    /// Leading entries of rewardCards that are real cards (0 to 3).
    int32 CountRewardCards() const {
        int32 n = 0;
        while (n < 3 && rewardCards[n] >= 1) ++n;
        return n;
    }
};
