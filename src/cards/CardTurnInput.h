#pragma once

#include "core/tbTypes.h"

class CardGameManager;
class CardGameCard;
class tbController;

/// The choosing states of a card match, frame by frame: the hand card (state 7), the cell and
/// the side it enters from (9), the tutorial's line at the cell (10), the inspection with the
/// card panel (11) and the winner's choice of a prize card (24). A human drives the cursor
/// with the controller, the computer the same cursor with its list of presses.
class CardTurnInput {
public:
    static constexpr f32 kRefuseShake = 0.3f;
    static constexpr f32 kThinkDelay = 0.3f;
    static constexpr f32 kThinkDelayFast = 0.1f;
    static constexpr f32 kPrizeThinkDelay = 0.6f;

    explicit CardTurnInput(CardGameManager& manager) : m(manager) {}

    void UpdateChooseCard();
    void EnterChooseCell();
    /// The board cursor's frame; state 10 runs it without input.
    void UpdateChooseCell(bool input);
    void ExitChooseCell();
    void EnterTutorialHint();
    void UpdateTutorialHint();
    void EnterInspect();
    void UpdateInspect();
    void ExitInspect();
    void UpdateChoosePrize();

    /// The next hint move of the player's list; a hint the board refuses is dropped.
    void TakeHintMove();
    /// The plate names the hand card under the cursor, or closes.
    void ShowHandCardOnPlate();
    /// The plate names the card at the board cursor, or a dash.
    void NameCellOnPlate(bool upper);

private:
    /// One step of the computer's pace: true in the frame in which it acts.
    bool PaceComputer(f32 delay, f32 fastDelay);
    /// The storm's time for the player's turn ran out: the lightning power starts.
    bool StormStrikes();
    bool IsHumanTurn() const;
    const tbController* Controller() const;
    CardGameCard* SelectedCard() const;
    bool Occupied(int32 x, int32 y) const;
    /// Moves the board cursor one press; false when the press is refused.
    bool MoveCursor(int32 direction);
    /// The fallback of a cursor press whose own line holds no cell the card may stand on.
    bool MoveAside(int32 dx, int32 dy, const CardGameCard* card);
    /// The computer's cursor step this frame (-1 for none); its last sets the cursor on its
    /// move's cell and asks for the confirm.
    int32 ComputerCellStep(bool* confirm);
    /// The cursor moved: the board wiggles and pushes, the camera pans to edge rows.
    void FollowCursor(bool human);
    /// The plate says what a placement at the cursor would do, or why the board refuses it.
    void ShowCellCheck();
    /// Cancel, confirm or the inspect key leaves the cell choice: true where one did.
    bool LeaveChooseCell(const tbController* controller, bool confirm);
    /// The tutorial's hint move reached: its hint state follows.
    void CheckTutorialHintCell();
    void ConfirmCell(bool human);
    void ReturnCardToSlot();
    void ShowMarkers();
    bool StepInspectBoard(int32 direction);
    void InspectHand(const tbController& controller);
    void InspectBoard(const tbController& controller);
    void InspectHandFromBoard(const int32 side);

    CardGameManager& m;
};
