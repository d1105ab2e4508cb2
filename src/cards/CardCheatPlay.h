#pragma once

#include "core/tbTypes.h"

class CardGameManager;

/// The cheat cards of side 0 in a match (the match states 12 to 15): the played card flies to
/// the board and vanishes behind the hero's portrait plate, then "oneTurnHand" lets the side
/// play its whole hand in a row, "allGemsFlip" turns the other side's cards on gems over, and
/// "bumkelTransmute" turns the other side's hand into bumkels. Works on the manager's fields.
class CardCheatPlay {
public:
    /// The three cheat cards by card id.
    static constexpr int32 kOneTurnHand = -2;
    static constexpr int32 kAllGemsFlip = -3;
    static constexpr int32 kBumkelTransmute = -4;
    static constexpr int32 kCheatAchievement = 100;

    explicit CardCheatPlay(CardGameManager& manager) : m(manager) {}

    /// The plate kind of a cheat card.
    static int32 PlateKind(int32 cheatCardId);
    /// The save slot's bit of a cheat card in `uDonation`.
    static uint32 DonationBit(int32 cheatCardId) { return 1u << uint32(4 + cheatCardId); }
    /// How long state 14 lasts with n gem slots and `turned` cards turned over.
    static f32 GemFlipDuration(int32 gems, int32 turned);
    /// How long state 15 lasts with `cards` hand cards transformed.
    static f32 TransmuteHandDuration(int32 cards);

    void Enter();
    void Update();
    void Exit();

private:
    void EnterCheatCard();
    void UpdateCheatCard();
    void EnterGemFlip();
    void UpdateGemFlip();
    void EnterTransmuteHand();
    void UpdateTransmuteHand();
    void FinishEffect();

    CardGameManager& m;
};
