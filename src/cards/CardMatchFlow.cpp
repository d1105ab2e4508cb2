#include "cards/CardMatchFlow.h"

#include <algorithm>

#include "anim/tbAnimComponent.h"
#include "cards/CardBossPowerPlate.h"
#include "cards/CardCheatPlay.h"
#include "cards/CardCursor.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameAI.h"
#include "cards/CardGameCard.h"
#include "cards/CardGameManager.h"
#include "cards/CardInfoPlate.h"
#include "cards/CardMatchEnd.h"
#include "cards/CardRoundPlate.h"
#include "cards/CardTurnInput.h"
#include "cards/CardTutorialArrow.h"
#include "core/tbAssert.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/MenuAnim.h"
#include "math/tbRandom.h"
#include "render/tbRenderObject.h"
#include "text/tbTextComponent.h"

namespace {

using M = CardGameManager;

constexpr int32 kSound_GemAppear = 706;
constexpr int32 kSound_Banner = 708;
constexpr int32 kSound_TurnStart = 702;
constexpr int32 kSound_CoinLand = 703;
constexpr int32 kSound_BossPower = 714;
constexpr int32 kSound_ExtraMoveA = 253;
constexpr int32 kSound_ExtraMoveB = 789;
constexpr int32 kSound_PowerOver = 707;
constexpr int32 kFinalBossId = 5;
constexpr f32 kBossPowerBaseDuration = 3.0f;

struct TutorialLine {
    int32 turn;
    const char* line;
};
constexpr TutorialLine kTutorialLines[] = {{0, "NPC_cardTeacher_tutorial_01"},
                                           {2, "NPC_cardTeacher_tutorial_02"},
                                           {4, "NPC_cardTeacher_tutorial_03"},
                                           {5, "NPC_cardTeacher_tutorial_06"}};

const tbVector3 kCheatRowDown(-17.8f, -16.0f, 0.5f);
const tbVector3 kCheatRowUp(-17.8f, -12.0f, 0.5f);

}  // namespace

// ---- shared pieces -------------------------------------------------------------------------------

void CardMatchFlow::ParkMarkers(CardGameManager& m) {
    if (m.m_arrowActive) m.m_arrowActive->SetPosition(tbVector3(0.0f, kParked, 0.0f));
}

void CardMatchFlow::ParkCursor(CardGameManager& m) {
    if (m.m_cursor) m.m_cursor->MoveTo(tbVector3(0.0f, kParked, 0.0f), true);
}

void CardMatchFlow::SetCursorPalette(CardGameManager& m, int32 palette) {
    if (m.m_cursor) m.m_cursor->SetPalette(MenuAnim::GetPalette(palette));
}

void CardMatchFlow::RestCoin(CardGameManager& m) {
    if (!m.m_coin) return;
    const int32 side = m.m_currentPlayer;
    m.m_coin->SetPosition(M::DeckPilePosition(side) + tbVector3(side == 0 ? 3.0f : -3.0f, -3.0f, -1.0f));
    m.m_coin->SetScale(tbVector3(1.0f, 1.0f, 1.0f));
    const char* land = side == 0 ? "coinHeadsLand" : "coinTailsLand";
    if (m.m_coin->HasSequence(land)) m.m_coin->PlaySequence(land, 1, 1.0f, true);
}

void CardMatchFlow::PlaceRibbon(CardGameManager& m, f32 slide, bool show) {
    const f32 y = m.m_matchTitleText ? m.m_matchTitleText->GetPosition().y : 0.0f;
    for (int32 side = 0; side < M::kSides; ++side) {
        const f32 out = side == 0 ? -1.0f : 1.0f;
        for (int32 i = 0; i < M::kRibbonPieces; ++i) {
            tbAnimComponent* piece = m.m_bannerBarExtensions[side][i];
            if (!piece) continue;
            piece->SetPosition(tbVector3(out * (0.5f * kRibbonStep + kRibbonStep * f32(i) + slide), y, -6.0f));
            piece->SetVisible(show && i < m.m_bannerBarPieces);
        }
        if (tbAnimComponent* end = m.m_bannerBars[side]) {
            const f32 x = 0.5f * kRibbonStep + kRibbonStep * f32(m.m_bannerBarPieces) + slide;
            end->SetPosition(tbVector3(out * x, y, -6.0f));
            end->SetVisible(show);
        }
    }
}

void CardMatchFlow::HideRibbon(CardGameManager& m) {
    PlaceRibbon(m, 0.0f, false);
    if (m.m_matchTitleText) m.m_matchTitleText->SetVisible(false);
}

void CardMatchFlow::SpawnGemPoofs(CardGameManager& m, int32 gem) {
    const M::GemSlot& slot = m.m_gems[gem];
    if (slot.x < 0) return;
    const tbVector3 cell = m.CardCellToWorld(slot.x, slot.y, 3);
    const f32 dx = f32(int32((tbRandom::Next() >> 4) % 15u) - 8) * 0.1f;
    const f32 dy = f32(int32((tbRandom::Next() >> 4) % 15u) - 8) * 0.1f;
    tbAnimComponent* poof = m.MakeAnim("cards/carder.anb", nullptr, cell + tbVector3(dx, dy, 0.0f), 5.0f);
    if (poof->HasSequence("gemPoof")) {
        poof->PlaySequence("gemPoof", 1, 1.0f, true);
    } else {
        poof->SetLoopCount(0);
    }
    m.m_poofs.push_back(poof);
}

// ---- dispatch -----------------------------------------------------------------------------------

void CardMatchFlow::Enter() {
    CardTurnInput input(m);
    switch (m.m_stateMachine.GetState()) {
        case M::kMatchStateDeal: EnterDeal(); break;
        case M::kMatchStateIntro: EnterIntro(); break;
        case M::kMatchStateTurnStart: EnterTurnStart(); break;
        case M::kMatchStateTutorialLine: EnterTutorialLine(); break;
        case M::kMatchStatePause:
            m.UpdateGemHud(true, true);
            ParkMarkers(m);
            ParkCursor(m);
            if (m.m_infoPlate) m.m_infoPlate->ClosePlate();
            break;
        case M::kMatchStateNextSide:
            ParkCursor(m);
            m.m_currentPlayer = m.m_nextPlayer;
            m.m_handCursor = 0;
            m.m_cheatCursor = -1;
            ParkMarkers(m);
            break;
        case M::kMatchStateComputerThinking:
            // The decision is quick enough to take between two frames.
            ParkMarkers(m);
            RestCoin(m);
            m.BuildBoardModel(m.m_currentPlayer);
            m.DecideComputerMove();
            m.m_stateMachine.SetState(M::kMatchStateChooseCard);
            break;
        case M::kMatchStateChooseCard: EnterChooseCard(); break;
        case M::kMatchStateChooseCell: input.EnterChooseCell(); break;
        case M::kMatchStateTutorialHint: input.EnterTutorialHint(); break;
        case M::kMatchStateInspect: input.EnterInspect(); break;
        case M::kMatchStateCheatCard:
        case M::kMatchStateExtraMoves:
        case M::kMatchStateGemFlip:
        case M::kMatchStateTransmuteHand: CardCheatPlay(m).Enter(); break;
        case M::kMatchStateBossPowerIntro: EnterBossPowerIntro(); break;
        case M::kMatchStateBossPowerStrike:
            m.m_bossPowerDuration = kBossPowerBaseDuration;
            m.StrikeBossPower();
            break;
        case M::kMatchStateBossPowerEnd:
            if (m.m_bossPowerPlate) m.m_bossPowerPlate->SendAway();
            break;
        case M::kMatchStateMove: EnterMove(); break;
        default: break;
    }
}

void CardMatchFlow::Update() {
    CardTurnInput input(m);
    const f32 t = m.m_stateMachine.GetTimeInState();
    switch (m.m_stateMachine.GetState()) {
        case M::kMatchStateDeal: UpdateDeal(); break;
        case M::kMatchStateIntro: UpdateIntro(); break;
        case M::kMatchStateTurnStart: UpdateTurnStart(); break;
        case M::kMatchStateTutorialLine: UpdateTutorialLine(); break;
        case M::kMatchStatePause:
            if (t >= (m.m_nextState == M::kMatchStateResult ? 0.9f : 0.2f)) m.m_stateMachine.SetState(m.m_nextState);
            break;
        case M::kMatchStateNextSide:
            if (t >= 0.4f) m.m_stateMachine.SetState(M::kMatchStateTurnStart);
            break;
        case M::kMatchStateChooseCard: input.UpdateChooseCard(); break;
        case M::kMatchStateChooseCell: input.UpdateChooseCell(true); break;
        case M::kMatchStateTutorialHint: input.UpdateTutorialHint(); break;
        case M::kMatchStateInspect: input.UpdateInspect(); break;
        case M::kMatchStateCheatCard:
        case M::kMatchStateExtraMoves:
        case M::kMatchStateGemFlip:
        case M::kMatchStateTransmuteHand: CardCheatPlay(m).Update(); break;
        case M::kMatchStateBossPowerIntro:
            m.UpdateBossStars(m.m_frameTime);
            if (m.IsPowerPlateShown()) m.m_stateMachine.SetState(M::kMatchStateBossPowerStrike);
            break;
        case M::kMatchStateBossPowerStrike:
            m.UpdateBossPower();
            m.UpdateBossStars(m.m_frameTime);
            if (t > m.m_bossPowerDuration) m.m_stateMachine.SetState(M::kMatchStateBossPowerEnd);
            break;
        case M::kMatchStateBossPowerEnd: UpdateBossPowerEnd(); break;
        case M::kMatchStateMove: UpdateMove(); break;
        default: break;
    }
}

void CardMatchFlow::Exit() {
    const int32 left = m.m_stateMachine.GetPreviousState();
    const int32 next = m.m_stateMachine.GetState();
    CardTurnInput input(m);
    switch (left) {
        case M::kMatchStateTurnStart: RestCoin(m); break;
        case M::kMatchStateChooseCard:
            if (next != M::kMatchStateChooseCell && m.m_infoPlate) m.m_infoPlate->ShowCardInfo(false);
            if (next != M::kMatchStateInspect) {
                m.m_cheatRowFrom = m.m_cheatRowBase;
                m.m_cheatRowTo = kCheatRowDown;
                m.m_cheatRowTween.Start(kTweenCurve_InQuad, 0.4f);
            }
            SetCursorPalette(m, CardGameCard::kPaletteSide0);
            break;
        case M::kMatchStateChooseCell: input.ExitChooseCell(); break;
        case M::kMatchStateInspect: input.ExitInspect(); break;
        case M::kMatchStateCheatCard:
        case M::kMatchStateExtraMoves:
        case M::kMatchStateGemFlip:
        case M::kMatchStateTransmuteHand: CardCheatPlay(m).Exit(); break;
        case M::kMatchStateBossPowerIntro:
        case M::kMatchStateBossPowerStrike:
        case M::kMatchStateBossPowerEnd:
            if (!m.IsBossPowerRunning()) {
                m.EndBossPower(true);
                m.DeleteScratchPieces();
            }
            break;
        default: break;
    }
}

// ---- states 16 to 18: a boss power ------------------------------------------------------------

void CardMatchFlow::EnterBossPowerIntro() {
    m.MakePowerPlate(m.m_bossId);
    m.m_cheatCursor = 0;
    m.m_extraMoves = 0;
    m.DrawCards(m.m_currentPlayer);
    ParkCursor(m);
    m.SetBoardVisible(false);
    m.SetUpBossPower();
    if (m.m_infoPlate) {
        m.m_infoPlate->OpenPlate();
        m.m_infoPlate->SetInfoText(nullptr, nullptr);
        m.m_infoPlate->SetInfoMessage("card_boss_power", m.BossPowerNameKey());
        m.m_infoPlate->SetInfoColourCycle(true);
    }
    m.PlaySound(kSound_BossPower);
}

void CardMatchFlow::UpdateBossPowerEnd() {
    m.UpdateBossStars(m.m_frameTime);
    if (m.m_bossPowerPlate && !m.IsPowerPlateGone()) return;
    m.PlaySound(kSound_PowerOver);
    m.EndTurn(false);
    if (m.m_bossId == kFinalBossId) m.m_bossAttack = m.NextFinalBossPower();
}

// ---- state 0: the deal --------------------------------------------------------------------------

void CardMatchFlow::EnterDeal() {
    m.m_dealStep = 0;
    m.m_dealClock = 0.0f;
    m.m_revealIndex = 0;
    m.m_revealDelay = 0.0f;
    m.m_matchTime = m.m_turnTime = 0.0f;
    for (int32 i = 0; i < m.m_gemSlotCount; ++i) {
        if (m.m_gems[i].object) m.m_gems[i].object->SetVisible(false);
    }
    HideRibbon(m);
    ParkMarkers(m);
}

void CardMatchFlow::UpdateDeal() {
    tbStateComponent& sm = m.m_stateMachine;
    const f32 t = sm.GetTimeInState();
    const f32 dt = m.m_frameTime;
    // A fade left over from a rematch finishes first.
    for (tbGameFlowTransitionFade*& fade : m.m_fades) {
        if (!fade) continue;
        CardMatchEnd::StepFade(fade, dt);
        break;
    }

    const int32 n = m.m_gemSlotCount;
    const f32 l = f32(3 - n) * 0.25f;
    const f32 mid = 1.0f - l;
    for (int32 i = 1; i <= n; ++i) {
        if (sm.PassedTime(0.25f * f32(i))) m.PlaySound(kSound_GemAppear);
        if (t < 3.35f) {
            for (int32 j = 0; j < 3; ++j) {
                if (sm.PassedTime(0.25f + 0.25f * f32(i) + 0.25f * f32(j))) SpawnGemPoofs(m, i - 1);
            }
        }
        tbAnimComponent* gem = m.m_gems[i - 1].object;
        if (gem && !gem->IsVisible() && t - 0.25f - 0.25f * f32(i) > 0.5f) gem->SetVisible(true);
    }
    for (int32 i = 0; i < int32(m.m_rockCount); ++i) {
        if (sm.PassedTime(mid - 0.3f + 0.3f * f32(i)) || (i == 0 && mid - 0.3f <= 0.0f && sm.IsFirstFrameInState()))
            m.CreateRock(i, true);
    }

    // The pre-placed cards come to their cells one by one before the hands are dealt.
    if (m.m_revealIndex < kCardBoardCells && t > mid) {
        m.m_dealClock += dt;
        m.m_revealDelay -= dt;
        if (m.m_revealDelay <= 0.0f) {
            int32 cell = m.m_revealIndex;
            while (cell < kCardBoardCells && (!m.m_board[cell] || m.m_board[cell]->IsRock())) ++cell;
            m.m_revealIndex = cell + 1;
            if (cell < kCardBoardCells) {
                CardGameCard* card = m.m_board[cell];
                const int32 x = cell % kCardBoardSize, y = cell / kCardBoardSize;
                card->DealToHand(m.CardCellToWorld(x, y, 0), m.IsGemSlot(x, y),
                                 m.m_boardLayout[cell] == kCardCell_Edge);
                m.m_revealDelay = 0.1f;
            } else {
                m.m_revealIndex = kCardBoardCells;
            }
        }
        if (m.m_revealIndex < kCardBoardCells) return;
    }

    while (m.m_dealStep < 3 && t > 0.25f * f32(m.m_dealStep) + m.m_dealClock + mid) DealRound();
    if (m.m_dealStep >= 3 && t > M::kDealLeadTime - l + m.m_dealClock) {
        m.SaveBoardSnapshot();
        m.m_handCursor = 0;
        sm.SetState(M::kMatchStateIntro);
    }
}

void CardMatchFlow::DealRound() {
    m.UpdateGemHud(false, false);
    const int32 slot = m.m_dealStep;
    for (int32 side = 0; side < M::kSides; ++side) {
        if (m.m_hands[side][slot] || m.m_drawPiles[side].GetSize() == 0) continue;
        m.DrawInto(side, slot, 0.0f);
    }
    ++m.m_dealStep;
}

// ---- state 1: the banner ------------------------------------------------------------------------

void CardMatchFlow::EnterIntro() {
    m.m_bannerTween.Start(kTweenCurve_OutQuad, 0.45f);
    if (m.m_matchTitleText) {
        char text[256];
        m.FormatMatchTitle(text, sizeof text);
        m.m_matchTitleText->SetText(text);
        m.m_matchTitleText->SetColor(0xFFFFFFFFu);
        m.m_matchTitleText->SetVisible(false);
    }
    m.LayoutTitleRibbon();
    PlaceRibbon(m, kRibbonSlide, true);
    ParkMarkers(m);
    m.PlaySound(kSound_Banner);
}

void CardMatchFlow::UpdateIntro() {
    tbStateComponent& sm = m.m_stateMachine;
    const f32 t = sm.GetTimeInState();
    m.m_bannerTween.Update(m.m_frameTime);
    PlaceRibbon(m, kRibbonSlide * (1.0f - m.m_bannerTween.m_value), true);
    if (t > 0.6f && m.m_matchTitleText) m.m_matchTitleText->SetVisible(true);
    if (t > (m.m_fastForward ? 1.2f : 2.2f)) {
        HideRibbon(m);
        sm.SetState(M::kMatchStateTurnStart);
    }
}

// ---- state 2: a turn begins ---------------------------------------------------------------------

void CardMatchFlow::EnterTurnStart() {
    const int32 side = m.m_currentPlayer;
    ++m.m_turnNumber;
    ++m.m_playerTurns[side];
    m.m_turnTime = 0.0f;
    if (m.m_handCursor < 0) m.m_handCursor = 0;
    m.PlaySound(kSound_TurnStart);
    HideRibbon(m);
    for (int32 s = 0; s < M::kSides; ++s) {
        const int32 palette = side == 0 ? CardGameCard::kPaletteSide0 : CardGameCard::kPaletteSide1;
        MenuAnim::SetPalette(m.m_bannerBars[s], palette);
        for (tbAnimComponent* piece : m.m_bannerBarExtensions[s]) MenuAnim::SetPalette(piece, palette);
    }
    if (m.m_coin) {
        if (m.m_coin->HasSequence("coinFlip")) m.m_coin->PlaySequence("coinFlip", -1, 1.0f, true);
        m.m_coin->SetScale(tbVector3(side == 0 ? 1.0f : -1.0f, 1.0f, 1.0f));
    }
    ParkMarkers(m);
    if (m.m_extraMoves < 1) m.DrawCards(side);
    m.SaveBoardSnapshot();
    if (m.IsBossAttackDue() && m.m_bossMarkerCount == 0) m.LaunchBossAttack();
    if (side == 1) {
        m.SetStormIdle();
    } else {
        m.ArmStorm();
    }
    m.m_coinFrom = m.m_coin ? m.m_coin->GetPosition() : tbVector3();
    if (m.m_coinFrom.y < kParked + 1.0f) m.m_coinFrom = tbVector3(0.0f, 0.0f, -1.0f);
    m.m_coinTo = M::DeckPilePosition(side) + tbVector3(side == 0 ? 3.0f : -3.0f, -3.0f, -1.0f);
    m.m_coinTween.Start(kTweenCurve_OutSine, 0.7f);
}

void CardMatchFlow::UpdateTurnStart() {
    tbStateComponent& sm = m.m_stateMachine;
    const int32 side = m.m_currentPlayer;
    const f32 t = sm.GetTimeInState();
    if (m.m_coin && m.m_extraMoves <= 0) {
        m.m_coinTween.Update(m.m_frameTime);
        m.m_coin->SetPosition(m.m_coinFrom + (m.m_coinTo - m.m_coinFrom) * m.m_coinTween.m_value);
    }
    if (sm.PassedTime(0.1f) && m.m_roundPlate) m.m_roundPlate->SetRound(m.m_turnNumber, side);
    if (m.m_extraMoves > 0 && sm.PassedTime(0.3f)) {
        // Another move of the whole hand: the coin skims over it.
        m.PlaySound(kSound_ExtraMoveA);
        m.PlaySound(kSound_ExtraMoveB);
    }
    if (t <= 0.5f) return;

    m.PlaySound(kSound_CoinLand);
    RestCoin(m);
    bool empty = true;
    for (const CardGameCard* card : m.m_hands[side]) empty = empty && !card;
    ControllerLight::SetColorAll(SideLight(side), ControllerLight::kPriority_Normal);
    if (empty) {
        m.m_sideOutOfCards = side;
        sm.SetState(M::kMatchStateResult);
    } else if (m.m_isTutorial) {
        sm.SetState(M::kMatchStateTutorialLine);
    } else {
        sm.SetState(M::kMatchStateChooseCard);
        StartScheduledPower();
    }
}

void CardMatchFlow::StartScheduledPower() {
    if (m.m_bossAttack != M::kBossPower_None && m.IsBossAttackTurn()) {
        if (m.m_bossMarkerCount == 0) m.LaunchBossAttack();
        // A scratch that found no gem or no landing cell has nothing to strike.
        if (m.m_bossAttack != M::kBossPower_Scratch || m.m_bossMarkerCount > 0) m.StartBossPower();
    }
    if (m.m_bossAttack == M::kBossPower_Lightning && !m.m_stormActive) {
        m.m_stormActive = true;
        m.StartBossPower();
    }
}

// ---- state 3: the teacher's line ----------------------------------------------------------------

void CardMatchFlow::EnterTutorialLine() {
    RestCoin(m);
    if (m.m_infoPlate) m.m_infoPlate->ClosePlate();
    m.SaveBoardSnapshot();
}

void CardMatchFlow::UpdateTutorialLine() {
    tbStateComponent& sm = m.m_stateMachine;
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (sm.PassedTime(0.5f)) {
        for (const TutorialLine& row : kTutorialLines) {
            if (row.turn == m.m_turnNumber) dialogue.ShowDialogue(row.line, true, false);
        }
    }
    if (sm.GetTimeInState() < 0.5f) return;
    dialogue.Update(m.m_frameTime);
    if (dialogue.IsAtEnd()) {
        dialogue.Update(m.m_frameTime);
        sm.SetState(M::kMatchStateChooseCard);
    }
}

// ---- state 7: choosing a card -------------------------------------------------------------------

void CardMatchFlow::EnterChooseCard() {
    tbStateComponent& sm = m.m_stateMachine;
    const int32 side = m.m_currentPlayer;
    const int32 from = sm.GetPreviousState();
    if (from != M::kMatchStateComputerThinking) m.BuildBoardModel(side);
    if (from != M::kMatchStateInspect) {
        m.m_cheatCursor = -1;
        if (side == 0) {
            m.m_cheatRowFrom = kCheatRowDown;
            m.m_cheatRowTo = kCheatRowUp;
            m.m_cheatRowTween.Start(kTweenCurve_OutQuad, 0.4f);
        }
        if (m.m_handCursor < 0 || m.m_handCursor >= M::kHandSlots) m.m_handCursor = 0;
        for (int32 tries = 0; tries < M::kHandSlots && !m.m_hands[side][m.m_handCursor]; ++tries)
            m.m_handCursor = (m.m_handCursor + 1) % M::kHandSlots;
    }

    CardGameAI model(m.m_boardModel);
    if (model.HasAnyMove(m.m_boardModel.hands[0])) {
        if (m.IsComputerSide(side)) {
            if (from != M::kMatchStateComputerThinking) m.DecideComputerMove();
            if (m.m_computerMove.type == CardGameAI::kType_None) {
                m.m_computerReady = false;
                m.m_nextState = M::kMatchStateNextSide;
                m.m_nextPlayer = 1 - side;
                sm.SetState(M::kMatchStatePause);
                return;
            }
            const CardAIMove& move = m.m_computerMove;
            m.m_computerStepCount =
                model.FindHintPath(move.handSlot, move.x, move.y, move.type, m.m_startColumn, m.m_startRow,
                                   m.m_computerSteps, CardGameAI::kMaxPathSteps, m.m_aiParam);
            m.m_computerStepIndex = 0;
        } else {
            m.m_computerReady = false;
            if (m.m_playerHintMovesList >= 0 && from != M::kMatchStateChooseCell) CardTurnInput(m).TakeHintMove();
        }
    } else if (m.IsComputerSide(side)) {
        // The model sees no move where the rules may still see one: the computer passes.
        m.m_computerReady = false;
        m.m_nextState = M::kMatchStateNextSide;
        m.m_nextPlayer = 1 - side;
        sm.SetState(M::kMatchStatePause);
        return;
    }
    if (side == 0 && m.m_isTutorial && m.m_tutorialArrow && m.m_hintMove.type != CardGameAI::kType_None)
        m.m_tutorialArrow->PointAtHand(m.m_hintMove);

    if (m.m_cursor) {
        const tbVector3 at = m.m_cheatCursor >= 0 ? m.CheatSlotPosition(m.m_cheatCursor, 2)
                                                  : M::CardHandToWorld(m.m_handCursor, side, 4);
        m.m_cursor->MoveTo(at, false);
    }
    SetCursorPalette(m, side == 0 ? CardGameCard::kPaletteSide0 : kPaletteComputerCursor);
    RestCoin(m);
    ParkMarkers(m);
    CardTurnInput(m).ShowHandCardOnPlate();
    if ((side == 0 && !m.m_isTutorial) || m.m_isTwoPlayer) {
        if (m.m_infoPlate) m.m_infoPlate->ShowCardInfo(true);
    }
}

// ---- state 19: the move -------------------------------------------------------------------------

void CardMatchFlow::EnterMove() {
    ParkMarkers(m);
    ParkCursor(m);
    m.m_previewColumn = -1;
    m.FreeActionLists();
    m.m_moveDelay = m.m_movePause = 0.0f;
    M::CardMove move;
    const int32 side = m.m_currentPlayer;
    move.card = m.m_handCursor >= 0 && m.m_handCursor < M::kHandSlots ? m.m_hands[side][m.m_handCursor] : nullptr;
    move.x = m.m_cursorX;
    move.y = m.m_cursorY;
    move.dx = -m.m_entryX;
    move.dy = -m.m_entryY;
    if (move.card) move.card->SetOnGraveyard(m.GetLayout(move.x, move.y) == kCardCell_Edge);
    m.BeginMove(move, false, false);
}

void CardMatchFlow::UpdateMove() {
    tbStateComponent& sm = m.m_stateMachine;
    if (m.m_moveDelay <= 0.0f) {
        if (!m.ExecuteMove(m.m_frameTime)) return;
        // The played card has left its hand, whether it stands on the board or fell.
        const int32 side = m.m_currentPlayer;
        if (m.m_handCursor >= 0 && m.m_handCursor < M::kHandSlots && m.m_hands[side][m.m_handCursor] == m.m_move.card)
            m.m_hands[side][m.m_handCursor] = nullptr;
        m.EndTurn(true);
        if (m.m_movePause > 0.0f) sm.CancelPendingState();
        return;
    }
    if (sm.GetTimeInState() >= m.m_movePause + m.m_moveDelay) {
        m.m_moveDelay = m.m_movePause = 0.0f;
        sm.SetState(M::kMatchStatePause);
    }
}
