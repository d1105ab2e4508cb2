#pragma once

#include "cards/CardGameAI.h"
#include "core/tbTypes.h"

class CardGameManager;

/// The first side of a card match played from the keyboard as a player would: in the hand he
/// goes to a card that has a legal move, on the board he walks the cursor the way the
/// computer's hint path leads and confirms; a refused cell sends him walking at random, and a
/// board he cannot get anywhere on sends him back to the hand. Every other moment gets the
/// confirm key, and a lost match's retry menu is left by its give-up entry. One key (an SDL scancode) a call, 0 for none.
class CardKeyPlayer {
public:
    static constexpr int32 kConfirmKey = 14;  // SDL_SCANCODE_K
    static constexpr int32 kBackKey = 13;     // SDL_SCANCODE_J

    /// The key for this frame of the match; `frame` counts the frames played.
    int32 NextKey(CardGameManager& m, int32 frame);
    /// The first legal move of side 0, with the card of `slot` when it is 0 or more.
    static bool FirstLegalMove(CardGameManager& m, int32 slot, CardAIMove* out);

private:
    static int32 PrizeKey(const CardGameManager& m);

    uint32 m_walk = 12345u;
    int32 m_inCell = 0, m_previous = -1, m_retryFrames = 0;
    uint8 m_path[CardGameAI::kMaxPathSteps] = {};
    int32 m_pathSteps = -1, m_pathIndex = 0;
};
