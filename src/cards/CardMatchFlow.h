#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class CardGameManager;

/// The course of a card match up to its end: the deal, the banner, the turn starts, the
/// tutorial lines, the pauses between turns, the computer's decision, the choice of a card and
/// the move itself (the match states 0 to 19). The choice of cell, the inspection and the
/// other input states go to CardTurnInput. Works on the manager's own fields.
class CardMatchFlow {
public:
    static constexpr f32 kParked = -50.0f;
    /// A ribbon piece's width, and how far out the ribbons start their slide.
    static constexpr f32 kRibbonStep = 1.6f;
    static constexpr f32 kRibbonSlide = 20.0f;
    static constexpr uint32 kTextSide0 = 0xFFFF2040u;
    static constexpr uint32 kTextSide1 = 0xFF2040FFu;
    static constexpr uint32 kLightSide0 = 0xFFFCC038u;
    static constexpr uint32 kLightSide1 = 0xFF0038FCu;
    static constexpr int32 kPaletteComputerCursor = 675;

    explicit CardMatchFlow(CardGameManager& manager) : m(manager) {}

    void Enter();
    void Update();
    void Exit();

    /// Shared with the other state classes.
    static void ParkMarkers(CardGameManager& m);
    static void ParkCursor(CardGameManager& m);
    static void RestCoin(CardGameManager& m);
    static void SetCursorPalette(CardGameManager& m, int32 palette);
    /// Lays both ribbon halves out `slide` units further out than their resting place.
    static void PlaceRibbon(CardGameManager& m, f32 slide, bool show);
    static void HideRibbon(CardGameManager& m);
    static void SpawnGemPoofs(CardGameManager& m, int32 gem);
    static uint32 SideLight(int32 side) { return side == 1 ? kLightSide1 : kLightSide0; }

private:
    void EnterDeal();
    void UpdateDeal();
    void DealRound();
    void EnterIntro();
    void UpdateIntro();
    void EnterTurnStart();
    void UpdateTurnStart();
    void EnterTutorialLine();
    void UpdateTutorialLine();
    void EnterChooseCard();
    void EnterMove();
    void UpdateMove();
    void EnterBossPowerIntro();
    void UpdateBossPowerEnd();
    /// The boss schedule at the end of a turn start: a power due now, or the first storm.
    void StartScheduledPower();

    CardGameManager& m;
};
