#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

/// One card of a deck as the match built it.
struct CardPiece {
    int32 cardType = -1;
    /// The slot of the deck record the card came from, or its place in the built deck.
    int32 deckSlot = -1;
    int32 side = 0;
    int32 dealtSide = 0;
    /// Dealt from the deck (false for a card the board record placed).
    bool fresh = false;
};

/// A copy of a piece waiting in a draw pile.
struct CardPileEntry {
    CardPiece piece;
    tbListNode node;

    explicit CardPileEntry(const CardPiece& from) : piece(from), node(this) {}
};
