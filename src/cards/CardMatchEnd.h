#pragma once

#include "core/tbTypes.h"

class CardGameManager;
class tbGameFlowTransitionFade;

/// The end of a card match (the match states 20 to 28): the result on the banner and the end
/// plate, the statistics, the winner's choice of cards from the board, the exchange of cards,
/// money and coins in the save slot, the results prompt, the rematch through a fade, and at
/// last leaving the card table. Works on the manager's own fields.
class CardMatchEnd {
public:
    static constexpr int32 kLaterWinMoney = 45;
    static constexpr f32 kFadeTime = 0.5f;

    explicit CardMatchEnd(CardGameManager& manager) : m(manager) {}
    void Enter();
    void Update();
    void Exit();

    /// Updates a fade and deletes it once it has finished.
    static void StepFade(tbGameFlowTransitionFade*& fade, f32 dt);
    /// The computer's prize cell (lowest value while the slot owns few cards, else one of the
    /// three most valuable); false when no card is left to take.
    static bool PickComputerPrize(CardGameManager& m);
    /// The result of a finished match: 0 or 1 the winning side, 2 a draw.
    static int32 DecideResult(const CardGameManager& m);
    /// The match's money after its result: the battle's win money for a first win, 45 for a
    /// later one, and never more taken than the slot holds.
    static int32 MatchMoney(int32 total, int32 result, bool wonBefore, int32 winMoney, uint32 slotMoney);

private:
    void EnterResult();
    void UpdateResult();
    void UpdateResultBanner();
    void EnterEndPlate();
    void EnterClearBoard();
    void UpdateClearBoard();
    void EnterChoosePrize();
    void EnterAward();
    void UpdateAward();
    /// Applies the prize card to the slot's collection; returns the emptied or taken deck slot.
    int32 ExchangePrize();
    void PayResult();
    void UpdateFade();
    void UpdateDeckEdit();
    void EnterLeave();
    void PlaceGemSweep(f32 slide, bool show);
    void HideGemSweep();
    void FadeLight();
    void RestorePrizePlate();
    bool WinnerHoldsEveryGem() const;
    CardGameManager& m;
};
