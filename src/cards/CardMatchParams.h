#pragma once

#include "cards/CardDataFormat.h"
#include "core/tbTypes.h"

/// What the owner of a match asks for: who plays each side, which battle, and for a match
/// without a battle record the board, the obstacles and both decks.
struct CardMatchParams {
    static constexpr int32 kBattleNone = -1;
    static constexpr int32 kBattleTwoPlayer = -2;
    static constexpr int32 kBoardSizeNormal = 3;
    static constexpr int32 kBoardSizeSmall = 2;

    /// 0 a human; otherwise the computer (and, without a battle record, its profile index).
    int32 sideController[2] = {0, 0};
    int32 battleIndex = 0;
    /// The board record of a match without a battle record; 0 for none.
    int32 boardIndex = 0;
    uint32 gemCount = 3;
    uint32 rockCount = 0;
    uint32 pitCount = 0;
    int32 aiSearchParam = 0;
    bool computerPlays = true;
    bool fastThinking = false;
    bool ownerLeaves = false;
    bool challenge = false;
    int32 boardSize = kBoardSizeNormal;
    /// Card types of each side's deck without a battle record; 0 is an empty slot.
    int32 decks[2][kCardDeckSize] = {};
};
