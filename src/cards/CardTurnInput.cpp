#include "cards/CardTurnInput.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "cards/CardCursor.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameAI.h"
#include "cards/CardGameCard.h"
#include "cards/CardGameManager.h"
#include "cards/CardMatchEnd.h"
#include "cards/CardInfoPanel.h"
#include "cards/CardInfoPlate.h"
#include "cards/CardMatchFlow.h"
#include "cards/CardRoundPlate.h"
#include "cards/CardTutorialArrow.h"
#include "core/tbAssert.h"
#include "framework/DialogueManager.h"
#include "framework/Game.h"
#include "framework/MenuAnim.h"
#include "input/tbController.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "world/tbGameCamera.h"

namespace {

using M = CardGameManager;

constexpr int32 kSound_Cursor = 705;
constexpr int32 kSound_Refuse = 698;
constexpr int32 kSound_Wrong = 316;
constexpr int32 kSound_Take = 707;
constexpr int32 kSound_Place = 701;
constexpr int32 kSound_Cancel = 704;
constexpr int32 kSound_InspectOpen = 386;
constexpr int32 kSound_InspectClose = 385;
constexpr int32 kSound_Back = 77;
constexpr f32 kLowestCursorY = -8.2f;
/// The inspecting cursor's layer over the cards, and the board's middle in cells.
constexpr int32 kInspectCursorLayer = 9;
constexpr f32 kInspectBoardMiddle = 2.5f;

/// The upper line's key for each entry side, and the refusal keys of the move check.
const char* LegalKey(int32 ex, int32 ey, bool pit) {
    if (ex == 0 && ey == 1) return "card_legal_up";
    if (ex == 0 && ey == -1) return "card_legal_down";
    if (ex == 1 && ey == 0) return "card_legal_left";
    if (ex == -1 && ey == 0) return "card_legal_right";
    return pit ? "card_legal_placePit" : "card_legal_place";
}

constexpr const char* kRefusalKeys[10] = {nullptr,
                                          "card_illegal_occupied",
                                          "card_illegal_gem",
                                          "card_illegal_no_own_arrow",
                                          "card_illegal_blocking_arrow",
                                          "card_illegal_no_room_row",
                                          "card_illegal_no_room_column",
                                          "card_illegal_invalid",
                                          "card_illegal_rock",
                                          "card_illegal_blocking_wall"};

bool RefusalTakesDirection(int32 code) { return (code >= 3 && code <= 6) || code == 8 || code == 9; }

const char* TurnDirectionKey(int32 ex, int32 ey) {
    if (ex == 0 && ey == 1) return "card_up";
    if (ex == 0 && ey == -1) return "card_down";
    if (ex == -1 && ey == 0) return "card_right";
    return "card_left";
}

/// The side a move of each type enters its cell from (a plain placement from none).
constexpr int32 kEntryOfType[5][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {0, 0}};

bool Pressed(const tbController* controller, const char* action) {
    return controller && controller->ActionPressed(action) > 0.0f;
}

}  // namespace

// ---- helpers ------------------------------------------------------------------------------------

bool CardTurnInput::PaceComputer(f32 delay, f32 fastDelay) {
    if (!m.m_computerReady) return false;
    m.m_thinkDelay -= 1.0f / 60.0f;
    if (m.m_thinkDelay >= 0.0f) return false;
    m.m_thinkDelay = m.m_fastAI ? fastDelay : delay;
    return true;
}

bool CardTurnInput::IsHumanTurn() const {
    return !m.m_computerReady && !m.IsComputerSide(m.m_currentPlayer) && (m.m_currentPlayer == 0 || m.m_isTwoPlayer);
}

const tbController* CardTurnInput::Controller() const { return IsHumanTurn() ? m.TurnController() : nullptr; }

CardGameCard* CardTurnInput::SelectedCard() const {
    const int32 slot = m.m_handCursor;
    return slot >= 0 && slot < M::kHandSlots ? m.m_hands[m.m_currentPlayer][slot] : nullptr;
}

bool CardTurnInput::Occupied(int32 x, int32 y) const {
    return m.IsCell(x, y) && m.m_boardSnapshot[M::Cell(x, y)] != nullptr;
}

void CardTurnInput::ReturnCardToSlot() {
    CardGameCard* card = SelectedCard();
    if (!card) return;
    const tbVector3 at = M::CardHandToWorld(m.m_handCursor, m.m_currentPlayer, 1);
    card->SetPosition(at.x, at.y, at.z);
    card->SetDepth(M::kCardDepth);
}

void CardTurnInput::TakeHintMove() {
    const CardMovesListItem* item = m.NextListedMove(m.m_playerHintMovesList, m.m_playerHintMoveIndex);
    m.m_hintMove = {0, 0, 0, CardGameAI::kType_None, 0};
    if (!item) return;
    if (!m.IsLegalMove(m.m_currentPlayer, item->Get())) {
        // A hint the board cannot play would hold the player forever; the turn is free instead.
        tbLog("CardTurnInput: hint move %d of move list %d is not legal on this board; the turn is free\n",
              m.m_playerHintMoveIndex, m.m_playerHintMovesList);
        return;
    }
    m.m_hintMove = *item;
}

void CardTurnInput::ShowHandCardOnPlate() {
    CardInfoPlate* plate = m.m_infoPlate;
    if (!plate) return;
    const CardGameCard* card = m.m_cheatCursor >= 0 ? m.m_cheatCards[0][m.m_cheatCursor] : SelectedCard();
    if (!card || m.m_computerReady) {
        plate->ClosePlate();
        return;
    }
    plate->OpenPlate();
    plate->SetInfoMessageHash(card->GetRecord().nameTextKey);
    plate->SetInfoText(nullptr, nullptr);
}

// ---- state 7 ------------------------------------------------------------------------------------

bool CardTurnInput::StormStrikes() {
    if (!m.IsStormTimeUp()) return false;
    // The player took too long: the storm strikes and ends the turn.
    m.m_bossAttack = M::kBossPower_Lightning;
    m.StartBossPower();
    return true;
}

void CardTurnInput::UpdateChooseCard() {
    tbStateComponent& sm = m.m_stateMachine;
    const int32 side = m.m_currentPlayer;
    if (StormStrikes()) return;
    if (m.m_computerReady) {
        if (!PaceComputer(kThinkDelay, kThinkDelayFast)) return;
        const int32 target = m.m_computerMove.handSlot;
        if (m.m_handCursor == target || !m.m_hands[side][target]) {
            if (CardGameCard* card = SelectedCard()) {
                if (card->GetBlock().m_locked) {
                    card->BuildLayers();
                    card->SetVisible(true, true);
                    card->StartShine();
                }
            }
            sm.SetState(M::kMatchStateChooseCell);
            return;
        }
        const int32 delta = target < m.m_handCursor ? -1 : 1;
        int32 slot = m.m_handCursor;
        do {
            slot += delta;
        } while (slot >= 0 && slot < M::kHandSlots && !m.m_hands[side][slot] && slot != target);
        if (slot < 0 || slot >= M::kHandSlots) slot = target;
        m.m_handCursor = slot;
        m.PlaySound(kSound_Cursor);
        if (m.m_cursor) m.m_cursor->MoveTo(M::CardHandToWorld(slot, side, 4), false);
        if (m.m_infoPlate) m.m_infoPlate->SetInfoText(nullptr, nullptr);
        return;
    }
    const tbController* controller = Controller();
    if (!controller) return;
    const int32 slot = m.m_handCursor, cheat = m.m_cheatCursor;
    m.HandCursorInput(controller, side);
    if (slot != m.m_handCursor || cheat != m.m_cheatCursor) ShowHandCardOnPlate();
    if (Game::IsConfirmPressed(controller, false, false, false)) {
        if (m.m_cheatCursor >= 0 && m.m_cheatCards[0][m.m_cheatCursor]) {
            m.PlaySound(kSound_Take);
            if (m.m_infoPlate) {
                m.m_infoPlate->SetInfoMessageHash(m.m_cheatCards[0][m.m_cheatCursor]->GetRecord().nameTextKey);
                m.m_infoPlate->SetInfoColourCycle(true);
            }
            sm.SetState(M::kMatchStateCheatCard);
            return;
        }
        if (SelectedCard()) {
            const bool hinted = m.m_playerHintMovesList >= 0 && m.m_hintMove.type != CardGameAI::kType_None;
            if (hinted && m.m_handCursor != int32(m.m_hintMove.handSlot)) {
                m.m_refuseShake = kRefuseShake;
                m.PlaySound(kSound_Wrong);
            } else {
                m.PlaySound(kSound_Take);
                sm.SetState(M::kMatchStateChooseCell);
                return;
            }
        }
    }
    if (Pressed(controller, "select") && !m.m_isTutorial && (side == 0 || m.m_isTwoPlayer))
        sm.SetState(M::kMatchStateInspect);
}

// ---- state 9 ------------------------------------------------------------------------------------

void CardTurnInput::EnterChooseCell() {
    if (m.m_stateMachine.GetPreviousState() == M::kMatchStateTutorialHint) return;
    m.m_refuseShake = 0.0f;
    m.m_cursorX = m.m_startColumn;
    m.m_cursorY = m.m_startRow;
    m.m_entryX = m.m_entryY = 0;
    if (m.m_cursor) {
        m.m_cursor->MoveTo(m.CardCellToWorld(m.m_cursorX, m.m_cursorY, 9), true);
        m.m_cursor->SetMode(CardCursor::kMode_Glow);
    }
    m.m_cursorIdleTime = 0.0f;
    MenuAnim::SetPalette(m.m_arrowActive,
                         m.m_currentPlayer == 0 ? CardGameCard::kPaletteSide0 : CardGameCard::kPaletteSide1);
    if (m.m_infoPlate) {
        if (IsHumanTurn()) {
            m.m_infoPlate->OpenPlate();
        } else {
            m.m_infoPlate->ClosePlate();
        }
    }
    if (m.m_roundPlate) m.m_roundPlate->HurryRound();
    if (m.m_currentPlayer == 0 && m.m_isTutorial && m.m_tutorialArrow && m.m_hintMove.type != CardGameAI::kType_None)
        m.m_tutorialArrow->PointAtCell(m.m_hintMove);
    m.m_moveCheck = m.TestPlacement();
}

bool CardTurnInput::MoveCursor(int32 direction) {
    const CardGameCard* card = SelectedCard();
    const int32 x = m.m_cursorX, y = m.m_cursorY;
    const bool here = Occupied(x, y) && m.CanStandOn(x, y, card);
    switch (direction) {
        case kCardDirUp:
            m.m_entryX = 0;
            if (here && m.m_entryY >= 0) {
                --m.m_entryY;
                return true;
            }
            for (int32 yy = y - 1; yy >= m.m_boardMinY; --yy) {
                if (!m.CanStandOn(x, yy, card)) continue;
                m.m_cursorY = yy;
                m.m_entryY = Occupied(x, yy) ? 1 : 0;
                return true;
            }
            return MoveAside(0, -1, card);
        case kCardDirDown:
            m.m_entryX = 0;
            if (here && m.m_entryY <= 0) {
                ++m.m_entryY;
                return true;
            }
            for (int32 yy = y + 1; yy < m.m_boardMaxY; ++yy) {
                if (!m.CanStandOn(x, yy, card)) continue;
                m.m_cursorY = yy;
                m.m_entryY = Occupied(x, yy) ? -1 : 0;
                return true;
            }
            return MoveAside(0, 1, card);
        case kCardDirLeft:
            m.m_entryY = 0;
            if (here && m.m_entryX >= 0) {
                --m.m_entryX;
                return true;
            }
            for (int32 xx = x - 1; xx >= m.m_boardMinX; --xx) {
                if (!m.CanStandOn(xx, y, card)) continue;
                m.m_cursorX = xx;
                m.m_entryX = Occupied(xx, y) ? 1 : 0;
                return true;
            }
            return MoveAside(-1, 0, card);
        default:
            m.m_entryY = 0;
            if (here && m.m_entryX <= 0) {
                ++m.m_entryX;
                return true;
            }
            for (int32 xx = x + 1; xx < m.m_boardMaxX; ++xx) {
                if (!m.CanStandOn(xx, y, card)) continue;
                m.m_cursorX = xx;
                m.m_entryX = Occupied(xx, y) ? -1 : 0;
                return true;
            }
            return MoveAside(1, 0, card);
    }
}

bool CardTurnInput::MoveAside(int32 dx, int32 dy, const CardGameCard* card) {
    // A cell no straight line of cells leads to (a grave walker in a graveyard corner) still
    // takes moves, so a press that finds nothing in its own line goes on to the nearest cell
    // of the lines beyond it; without this a player whose only move is there could never end
    // the turn. The computer's cursor path takes the same step (CardGameAI::FindHintPath).
    int32 x, y;
    const CardGameAI::CursorPress press = {m.m_cursorX,   m.m_cursorY,   dx,           dy, m.m_boardMinX,
                                           m.m_boardMinY, m.m_boardMaxX, m.m_boardMaxY};
    if (!CardGameAI::StepAside(
            press, [&](int32 cx, int32 cy) { return m.CanStandOn(cx, cy, card); }, &x, &y))
        return false;
    m.m_cursorX = x;
    m.m_cursorY = y;
    m.m_entryX = Occupied(x, y) ? -dx : 0;
    m.m_entryY = Occupied(x, y) ? -dy : 0;
    return true;
}

int32 CardTurnInput::ComputerCellStep(bool* confirm) {
    if (!m.m_computerReady || !PaceComputer(kThinkDelay, kThinkDelayFast)) return -1;
    if (m.m_computerStepIndex < m.m_computerStepCount) return m.m_computerSteps[m.m_computerStepIndex++];
    const CardAIMove& move = m.m_computerMove;
    const int32 type = std::min(std::max(move.type, 0), 4);
    m.m_cursorX = move.x;
    m.m_cursorY = move.y;
    m.m_entryX = kEntryOfType[type][0];
    m.m_entryY = kEntryOfType[type][1];
    *confirm = true;
    return -1;
}

void CardTurnInput::FollowCursor(bool human) {
    const int32 x = m.m_cursorX, y = m.m_cursorY, ex = m.m_entryX, ey = m.m_entryY;
    const tbVector3 target = m.CardCellToWorld(x, y, 9) * 0.75f + m.CardCellToWorld(x + ex, y + ey, 9) * 0.25f;
    m.m_wiggle = 3.14159265f;
    m.StepPushFeedback(SelectedCard(), x, y, -ex, -ey, true, false);
    if (human && m.m_gameCamera) {
        const bool cropped = tbRenderDevice::Exists() && tbRenderDevice::GetInstance()->IsCroppedHeight();
        tbVector3 offset;
        if (y == 4 && m.m_boardMaxY >= kCardBoardSize) offset = tbVector3(0.0f, cropped ? -1.6f : -1.0f, 0.0f);
        if (y == 0 && cropped) offset = tbVector3(0.0f, 1.0f, 0.0f);
        // A view zoomed out to hold the whole board needs no pan to its edge rows.
        if (m.IsBoardFitted()) offset = tbVector3();
        m.m_cameraFrom = m.m_gameCamera->GetPosition();
        m.m_cameraTo = m.GetCameraRest() + offset;
        m.m_cameraTween.Start(kTweenCurve_OutQuad, 0.3f);
    }
    if (m.m_cursor) m.m_cursor->MoveTo(target, false);
    m.m_cursorIdleTime = 0.0f;
}

void CardTurnInput::ShowCellCheck() {
    if (!m.m_infoPlate) return;
    const int32 x = m.m_cursorX, y = m.m_cursorY, ex = m.m_entryX, ey = m.m_entryY;
    m.m_infoPlate->SetInfoMessage(LegalKey(ex, ey, m.FindOpenPit(x, y, true) >= 0), nullptr);
    const int32 code = m.m_moveCheck;
    if (code == 0) {
        m.m_infoPlate->SetInfoText(nullptr, nullptr);
    } else if (code > 0 && code < 10) {
        m.m_infoPlate->SetInfoText(kRefusalKeys[code],
                                   RefusalTakesDirection(code) ? TurnDirectionKey(ex, ey) : nullptr);
    }
}

bool CardTurnInput::LeaveChooseCell(const tbController* controller, bool confirm) {
    tbStateComponent& sm = m.m_stateMachine;
    const int32 x = m.m_cursorX, y = m.m_cursorY, ex = m.m_entryX, ey = m.m_entryY;
    CardGameCard* card = SelectedCard();
    if (controller && Game::IsCancelPressed(controller, false, false)) {
        m.PlaySound(kSound_Cancel);
        m.StepPushFeedback(card, x, y, -ex, -ey, true, false);
        ReturnCardToSlot();
        sm.SetState(M::kMatchStateChooseCard);
        return true;
    }
    if (confirm || (controller && Game::IsConfirmPressed(controller, false, false, false))) {
        // The preview plays the move on the real board, the card standing on its cell: the
        // test reads the committed board, or every cell the card rests over reads as taken.
        m.StepPushFeedback(card, x, y, -ex, -ey, true, false);
        m.m_moveCheck = m.TestPlacement();
        ConfirmCell(!confirm);
        return true;
    }
    if (controller && Pressed(controller, "select") && m.m_currentPlayer == 0 && !m.m_isTutorial) {
        m.PlaySound(kSound_Back);
        m.StepPushFeedback(card, x, y, -ex, -ey, true, false);
        ReturnCardToSlot();
        sm.SetState(M::kMatchStateInspect);
        return true;
    }
    return false;
}

void CardTurnInput::CheckTutorialHintCell() {
    const CardMovesListItem& hint = m.m_hintMove;
    if (!m.m_isTutorial || m.m_playerHintMoveIndex != 2 || hint.type == CardGameAI::kType_None) return;
    if (m.m_cursorX != int32(hint.x) || m.m_cursorY != hint.y) return;
    const int32 type = std::min(std::max(hint.type, 0), 4);
    if (m.m_entryX == kEntryOfType[type][0] && m.m_entryY == kEntryOfType[type][1]) {
        if (m.m_tutorialArrow) m.m_tutorialArrow->HideArrow();
        m.m_stateMachine.SetState(M::kMatchStateTutorialHint);
    }
}

void CardTurnInput::UpdateChooseCell(bool input) {
    tbStateComponent& sm = m.m_stateMachine;
    if (StormStrikes()) return;
    const f32 dt = m.m_frameTime;
    const bool human = IsHumanTurn();
    const tbController* controller = input ? Controller() : nullptr;
    const int32 oldX = m.m_cursorX, oldY = m.m_cursorY, oldEx = m.m_entryX, oldEy = m.m_entryY;

    bool confirm = false;
    int32 direction = ComputerCellStep(&confirm);
    m.m_cursorIdleTime += dt;
    if (controller) {
        if (Pressed(controller, "up")) {
            direction = kCardDirUp;
        } else if (Pressed(controller, "left")) {
            direction = kCardDirLeft;
        } else if (Pressed(controller, "down")) {
            direction = kCardDirDown;
        } else if (Pressed(controller, "right")) {
            direction = kCardDirRight;
        }
    }
    if (direction >= 0) {
        if (MoveCursor(direction)) {
            m.PlaySound(kSound_Cursor);
        } else {
            m.m_refuseShake = kRefuseShake;
            m.PlaySound(kSound_Refuse);
        }
    }

    const int32 x = m.m_cursorX, y = m.m_cursorY, ex = m.m_entryX, ey = m.m_entryY;
    const bool changed = x != oldX || y != oldY || ex != oldEx || ey != oldEy;
    CardGameCard* card = SelectedCard();
    if (changed) FollowCursor(human);
    if (sm.IsFirstFrameInState() || changed || sm.GetUpdateCount() == 1) {
        m.StepPushFeedback(card, x, y, -ex, -ey, true, false);
        m.m_moveCheck = m.TestPlacement();
    }
    if (human) ShowCellCheck();
    ShowMarkers();
    if (m.m_refuseShake > 0.0f) m.m_refuseShake = std::max(0.0f, m.m_refuseShake - dt);
    const bool committed = Occupied(x, y);
    if (human && (m.m_moveCheck == kPlaceOk || ((ex != 0 || ey != 0) && committed &&
                                                (m.m_moveCheck == kPlaceBlocked || m.m_moveCheck == kPlaceWall)))) {
        m.StepPushFeedback(card, x, y, -ex, -ey, false, false);
    }

    if (sm.GetState() == M::kMatchStateTutorialHint) return;
    if (LeaveChooseCell(controller, confirm)) return;
    if (human) CheckTutorialHintCell();
}

void CardTurnInput::ConfirmCell(bool human) {
    const int32 x = m.m_cursorX, y = m.m_cursorY, ex = m.m_entryX, ey = m.m_entryY;
    bool refused = m.m_moveCheck != kPlaceOk;
    const CardMovesListItem& hint = m.m_hintMove;
    if (human && m.m_playerHintMovesList >= 0 && hint.type != CardGameAI::kType_None) {
        const int32 type = std::min(std::max(hint.type, 0), 4);
        refused =
            refused || x != int32(hint.x) || y != hint.y || ex != kEntryOfType[type][0] || ey != kEntryOfType[type][1];
    }
    if (refused) {
        CardMatchFlow::ParkMarkers(m);
        m.m_refuseShake = kRefuseShake;
        m.PlaySound(kSound_Refuse);
        return;
    }
    m.PlaySound(kSound_Place);
    CardGameCard* card = SelectedCard();
    m.StepPushFeedback(card, x, y, -ex, -ey, true, false);
    if (card) {
        const tbVector3 at = m.CardCellToWorld(x, y, ex != 0 || ey != 0 ? 2 : 1);
        card->SetPosition(at.x, at.y, at.z);
        card->SetDepth(M::kCardDepth);
    }
    m.m_lastPlacedX = x;
    m.m_lastPlacedY = y;
    m.m_stateMachine.SetState(M::kMatchStateMove);
}

void CardTurnInput::ShowMarkers() {
    tbAnimComponent* block = m.m_arrowBlock;
    tbAnimComponent* wall = m.m_wallBlock;
    tbAnimComponent* empty = m.m_arrowEmpty;
    if (m.m_computerReady || !IsHumanTurn()) {
        for (tbAnimComponent* marker : {block, wall, empty}) {
            if (marker) marker->SetVisible(false);
        }
        CardMatchFlow::ParkMarkers(m);
        return;
    }
    const int32 code = m.m_moveCheck;
    const int32 ex = m.m_entryX, ey = m.m_entryY;
    const bool blink = std::fmod(2.0f * m.m_cursorIdleTime, 1.0f) < 0.5f;
    if (block) {
        const bool on = (code == kPlaceBlocked || code == kPlaceWall) && m.m_blockedX >= 0 && blink;
        block->SetVisible(on);
        if (on) {
            const tbVector3 cell = m.CardCellToWorld(m.m_blockedX, m.m_blockedY, 0);
            const tbVector3 toward(f32(ex) * 3.36f, f32(-ey) * 3.36f, -4.0f);
            block->SetPosition(cell + toward);
        }
    }
    if (empty) {
        const bool on = code == kPlaceNoArrow;
        empty->SetVisible(on);
        if (on) empty->SetPosition(m.CardCellToWorld(m.m_cursorX, m.m_cursorY, 0) + tbVector3(0.0f, 0.0f, -2.5f));
    }
    if (wall) {
        const bool on = (code == kPlaceEdgeHorizontal || code == kPlaceEdgeVertical) && blink;
        wall->SetVisible(on);
        if (on) {
            // The end of the board where the chain runs out.
            int32 wx = m.m_cursorX, wy = m.m_cursorY;
            while (m.IsCell(wx - ex, wy - ey)) {
                wx -= ex;
                wy -= ey;
            }
            wall->SetPosition(m.CardCellToWorld(wx, wy, 0) + tbVector3(f32(-ex) * 2.4f, f32(ey) * 2.4f, -2.0f));
        }
    }
}

void CardTurnInput::ExitChooseCell() {
    const int32 next = m.m_stateMachine.GetState();
    if (m.m_infoPlate) m.m_infoPlate->ShowCardInfo(false);
    m.m_arrowMarkerShown = true;
    if (next == M::kMatchStateBossPowerIntro) {
        CardMatchFlow::ParkMarkers(m);
        ReturnCardToSlot();
    }
    if (next == M::kMatchStateTutorialHint) return;
    CardMatchFlow::ParkCursor(m);
    if (next != M::kMatchStateMove) m.RestoreBoardSnapshot();
    if (m.m_cursor) m.m_cursor->SetMode(CardCursor::kMode_Plain);
    if (m.m_tutorialArrow) m.m_tutorialArrow->HideArrow();
    m.m_blockedX = m.m_blockedY = -1;
    m.m_blockedCard = nullptr;
    m.UpdateGemHud(false, false);
    for (tbAnimComponent* marker : {m.m_arrowBlock, m.m_wallBlock, m.m_arrowEmpty}) {
        if (marker) marker->SetVisible(false);
    }
}

// ---- state 10 -----------------------------------------------------------------------------------

void CardTurnInput::EnterTutorialHint() {
    if (m.m_tutorialArrow) m.m_tutorialArrow->HideArrow();
    if (m.m_playerHintMovesList >= 0) TakeHintMove();
}

void CardTurnInput::UpdateTutorialHint() {
    tbStateComponent& sm = m.m_stateMachine;
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (sm.GetUpdateCount() == 1) dialogue.ShowDialogue("NPC_cardTeacher_tutorial_04", true, false);
    UpdateChooseCell(false);
    if (sm.GetTimeInState() < 0.3f) return;
    dialogue.Update(m.m_frameTime);
    if (!dialogue.IsAtEnd()) return;
    if (m.m_tutorialArrow && m.m_hintMove.type != CardGameAI::kType_None) m.m_tutorialArrow->PointAtCell(m.m_hintMove);
    dialogue.Update(m.m_frameTime);
    sm.SetState(M::kMatchStateChooseCell);
}

// ---- state 11 -----------------------------------------------------------------------------------

void CardTurnInput::NameCellOnPlate(bool upper) {
    if (!m.m_infoPlate) return;
    const CardGameCard* card = m.IsCell(m.m_cursorX, m.m_cursorY) ? m.GetCell(m.m_cursorX, m.m_cursorY) : nullptr;
    if (!card || card->IsRock()) {
        if (upper) {
            m.m_infoPlate->SetInfoMessage("card_dash", nullptr);
        } else {
            m.m_infoPlate->SetInfoText("card_dash", nullptr);
        }
    } else if (upper) {
        m.m_infoPlate->SetInfoMessageHash(card->GetRecord().nameTextKey);
    } else {
        m.m_infoPlate->SetInfoTextHash(card->GetRecord().nameTextKey);
    }
}

void CardTurnInput::EnterInspect() {
    if (m.m_inspectPanel) {
        m.RemoveComponent(m.m_inspectPanel);
        delete m.m_inspectPanel;
        m.m_inspectPanel = nullptr;
    }
    if (m.m_cursor) m.m_cursor->SetMode(CardCursor::kMode_Plain);
    m.m_inspectSide = m.m_currentPlayer;
    m.PlaySound(kSound_InspectOpen);
    m.m_inspectPanel = new CardInfoPanel(&m.m_menuText, &passWorld, false);
    m.AddComponent(m.m_inspectPanel, true);
    m.m_inspectPanel->Refresh();
    m.m_inspectPanel->SetLibrarySide(m.m_inspectSide == 1);
    m.m_inspectPanel->SetOpen(true);
    const int32 from = m.m_stateMachine.GetPreviousState();
    m.m_inspectFromBoard = from == M::kMatchStateChooseCell || from == M::kMatchStateChoosePrize;
    CardMatchFlow::ParkMarkers(m);
    CardMatchFlow::SetCursorPalette(m, CardGameCard::kPaletteSide0);
    if (!m.m_inspectFromBoard) {
        if (m.m_cheatCursor >= 0) {
            m.m_handCursor = 0;
            if (m.m_cursor) m.m_cursor->MoveTo(m.CheatSlotPosition(m.m_cheatCursor, 2), false);
            if (const CardGameCard* cheat = m.m_cheatCards[0][m.m_cheatCursor]) {
                m.m_inspectPanel->ShowCard(cheat->GetCardId(), 0, 0, false);
                if (m.m_infoPlate) m.m_infoPlate->SetInfoMessageHash(cheat->GetRecord().nameTextKey);
            }
        } else {
            if (m.m_cursor) m.m_cursor->MoveTo(M::CardHandToWorld(m.m_handCursor, m.m_inspectSide, 9), false);
            if (const CardGameCard* card = SelectedCard())
                m.m_inspectPanel->ShowCard(card->GetCardId(), 0, m.m_inspectSide, false);
        }
    } else {
        m.ShowCellInfo();
        NameCellOnPlate(true);
        tbVector3 at = m.CardCellToWorld(m.m_cursorX, m.m_cursorY, 9);
        at.y = std::max(at.y, kLowestCursorY);
        if (m.m_cursor) m.m_cursor->MoveTo(at, false);
        m.m_inspectPanel->SetLibrarySide(!(f32(m.m_cursorX) + 0.5f - 2.5f < 0.0f));
    }
    if (m.m_infoPlate) {
        m.m_infoPlate->ShowCardInfo(false);
        m.m_infoPlate->SetInfoText(nullptr, nullptr);
    }
}

bool CardTurnInput::StepInspectBoard(int32 direction) {
    int32 dx, dy;
    CardGameAI::DirectionVector(direction, &dx, &dy);
    for (int32 x = m.m_cursorX + dx, y = m.m_cursorY + dy; x >= 0 && y >= 0 && x < kCardBoardSize && y < kCardBoardSize;
         x += dx, y += dy) {
        if (!m.IsCell(x, y)) continue;
        m.m_cursorX = x;
        m.m_cursorY = y;
        return true;
    }
    return false;
}

void CardTurnInput::UpdateInspect() {
    tbStateComponent& sm = m.m_stateMachine;
    if (StormStrikes()) return;
    const tbController* controller = m.TurnController();
    if (!controller) return;
    if (!m.m_inspectFromBoard) {
        InspectHand(*controller);
    } else {
        InspectBoard(*controller);
    }
    if (!m.m_isTutorial && (Pressed(controller, "select") || Pressed(controller, "buttonA") ||
                            Pressed(controller, "buttonB") || Pressed(controller, "buttonC"))) {
        m.PlaySound(kSound_InspectClose);
        const bool fromPrize = sm.GetPreviousState() == M::kMatchStateChoosePrize;
        if (m.m_inspectSide != m.m_currentPlayer) m.m_handCursor = 0;
        sm.SetState(fromPrize ? M::kMatchStateChoosePrize : M::kMatchStateChooseCard);
    }
}

// In a hand the cursor moves along the cards; outward it crosses to the other hand (unless
// that one is locked away), inward it steps onto the board's nearest cell.
void CardTurnInput::InspectHand(const tbController& controller) {
    const int32 side = m.m_inspectSide;
    const int32 slot = m.m_handCursor;
    m.HandCursorInput(&controller, side);
    if (slot != m.m_handCursor && m.m_inspectPanel && m.m_hands[side][m.m_handCursor])
        m.m_inspectPanel->ShowCard(m.m_hands[side][m.m_handCursor]->GetCardId(), 0, side, false);
    const bool otherHidden = m.m_lockedHand;
    if ((side == 0 && Pressed(&controller, "left") && !otherHidden) || (side == 1 && Pressed(&controller, "right"))) {
        m.m_inspectSide = 1 - side;
        if (!m.m_hands[m.m_inspectSide][m.m_handCursor]) m.m_handCursor = 0;
        m.PlaySound(kSound_Cursor);
        if (m.m_cursor)
            m.m_cursor->MoveTo(M::CardHandToWorld(m.m_handCursor, m.m_inspectSide, kInspectCursorLayer), false);
        if (m.m_inspectPanel) {
            m.m_inspectPanel->SetLibrarySide(m.m_inspectSide == 1);
            if (const CardGameCard* card = m.m_hands[m.m_inspectSide][m.m_handCursor])
                m.m_inspectPanel->ShowCard(card->GetCardId(), 0, m.m_inspectSide, false);
        }
    } else if ((side == 0 && Pressed(&controller, "right")) || (side == 1 && Pressed(&controller, "left"))) {
        m.m_inspectFromBoard = true;
        m.m_cursorX = side == 0 ? m.m_boardMinX : m.m_boardMaxX - 1;
        m.m_cursorY = std::min(std::max(m.m_handCursor + 1, m.m_boardMinY), m.m_boardMaxY - 1);
        while (!m.IsCell(m.m_cursorX, m.m_cursorY) && m.m_cursorX >= 0 && m.m_cursorX < kCardBoardSize)
            m.m_cursorX += side == 0 ? 1 : -1;
        if (!m.IsCell(m.m_cursorX, m.m_cursorY)) {
            m.m_cursorX = m.m_startColumn;
            m.m_cursorY = m.m_startRow;
        }
        m.PlaySound(kSound_Cursor);
        m.ShowCellInfo();
        NameCellOnPlate(true);
        if (m.m_cursor) m.m_cursor->MoveTo(m.CardCellToWorld(m.m_cursorX, m.m_cursorY, kInspectCursorLayer), false);
    }
}

// On the board the cursor steps from cell to cell; off its left or right edge it goes to the
// hand on that side, to the card nearest its row.
void CardTurnInput::InspectBoard(const tbController& controller) {
    int32 direction = -1;
    if (Pressed(&controller, "up")) direction = kCardDirUp;
    if (Pressed(&controller, "down")) direction = kCardDirDown;
    if (Pressed(&controller, "left")) direction = kCardDirLeft;
    if (Pressed(&controller, "right")) direction = kCardDirRight;
    if (direction < 0) return;
    if (StepInspectBoard(direction)) {
        m.PlaySound(kSound_Cursor);
        m.ShowCellInfo();
        NameCellOnPlate(true);
        tbVector3 at = m.CardCellToWorld(m.m_cursorX, m.m_cursorY, kInspectCursorLayer);
        at.y = std::max(at.y, kLowestCursorY);
        if (m.m_cursor) m.m_cursor->MoveTo(at, false);
        // The panel follows the cursor to the side of the board it is on, as it does a hand.
        if (m.m_inspectPanel) m.m_inspectPanel->SetLibrarySide(!(f32(m.m_cursorX) + 0.5f - kInspectBoardMiddle < 0.0f));
    } else if (direction == kCardDirLeft || direction == kCardDirRight) {
        InspectHandFromBoard(direction == kCardDirLeft ? 0 : 1);
    } else {
        m.PlaySound(kSound_Refuse);
    }
}

void CardTurnInput::InspectHandFromBoard(const int32 side) {
    int32 slot = -1;
    for (int32 s = 0; s < M::kHandSlots; ++s) {
        if (m.m_hands[side][s] && (slot < 0 || std::abs(s + 1 - m.m_cursorY) < std::abs(slot + 1 - m.m_cursorY)))
            slot = s;
    }
    if (slot < 0 || (side == 1 && m.m_lockedHand)) {
        m.PlaySound(kSound_Refuse);
        return;
    }
    m.m_inspectFromBoard = false;
    m.m_inspectSide = side;
    m.m_handCursor = slot;
    m.PlaySound(kSound_Cursor);
    if (m.m_cursor) m.m_cursor->MoveTo(M::CardHandToWorld(slot, side, kInspectCursorLayer), false);
    if (m.m_inspectPanel) {
        m.m_inspectPanel->SetLibrarySide(side == 1);
        m.m_inspectPanel->ShowCard(m.m_hands[side][slot]->GetCardId(), 0, side, false);
    }
}

void CardTurnInput::ExitInspect() {
    if (m.m_cursor) m.m_cursor->SetMode(CardCursor::kMode_Plain);
    if (m.m_inspectPanel) {
        m.RemoveComponent(m.m_inspectPanel);
        delete m.m_inspectPanel;
        m.m_inspectPanel = nullptr;
    }
    CardMatchFlow::SetCursorPalette(m, CardGameCard::kPaletteSide0);
}

// ---- state 24 -----------------------------------------------------------------------------------

void CardTurnInput::UpdateChoosePrize() {
    tbStateComponent& sm = m.m_stateMachine;
    const f32 dt = m.m_frameTime;
    if (m.m_prizeBlink > 0.0f) {
        CardGameCard* card = m.IsCell(m.m_cursorX, m.m_cursorY) ? m.GetCell(m.m_cursorX, m.m_cursorY) : nullptr;
        m.m_prizeBlink -= dt;
        const int32 frame = int32(m.m_prizeBlink * 60.0f);
        if (card) card->SetVisible(m.m_prizeBlink <= 0.0f || frame % 60 < 30, false);
        if (m.m_prizeBlink > 0.0f) return;
        m.m_prizeBlink = 0.0f;
        if (!card || card->IsRock()) {
            // The chosen card left the board during the sweep; the choice starts again.
            tbLog("CardTurnInput: the chosen prize card is no longer on the board; choose again\n");
            return;
        }
        card->SetVisible(true, false);
        m.m_prizeCardObject = card;
        m.m_prizeDeckSlot = card->GetBlock().placementValue;
        m.m_prizeCard = card->GetCardId();
        m.m_board[M::Cell(m.m_cursorX, m.m_cursorY)] = nullptr;
        m.m_boardSnapshot[M::Cell(m.m_cursorX, m.m_cursorY)] = nullptr;
        sm.SetState(M::kMatchStateAward);
        return;
    }
    bool confirm = false;
    const int32 winner = m.m_currentPlayer;
    const bool computer = winner == 1 && !m.m_isTwoPlayer;
    const tbController* controller = computer ? nullptr : m.TurnController();
    int32 direction = -1;
    if (computer) {
        if (!PaceComputer(kPrizeThinkDelay, kThinkDelayFast)) return;
        const int32 dx = m.m_prizeTarget.x - m.m_cursorX, dy = m.m_prizeTarget.y - m.m_cursorY;
        if (dx == 0 && dy == 0) {
            const CardGameCard* target =
                m.IsCell(m.m_cursorX, m.m_cursorY) ? m.GetCell(m.m_cursorX, m.m_cursorY) : nullptr;
            if (target && !target->IsRock()) {
                confirm = true;
            } else if (!CardMatchEnd::PickComputerPrize(m)) {
                tbLog("CardTurnInput: no card is left for the computer to take; the award goes on\n");
                sm.SetState(M::kMatchStateAward);
                return;
            }
        } else if (std::abs(dx) > std::abs(dy)) {
            direction = dx < 0 ? kCardDirLeft : kCardDirRight;
        } else {
            direction = dy < 0 ? kCardDirUp : kCardDirDown;
        }
    } else if (controller) {
        if (Pressed(controller, "up")) direction = kCardDirUp;
        if (Pressed(controller, "down")) direction = kCardDirDown;
        if (Pressed(controller, "left")) direction = kCardDirLeft;
        if (Pressed(controller, "right")) direction = kCardDirRight;
        confirm = Game::IsConfirmPressed(controller, false, false, false);
        if (Pressed(controller, "select") && winner == 0 && !m.m_isTutorial) {
            sm.SetState(M::kMatchStateInspect);
            return;
        }
    }
    if (direction >= 0) {
        const int32 oldX = m.m_cursorX, oldY = m.m_cursorY;
        if (StepInspectBoard(direction)) {
            m.PlaySound(kSound_Cursor);
            if (CardGameCard* left = m.GetCell(oldX, oldY)) {
                const tbVector3 at = m.CardCellToWorld(oldX, oldY, 0);
                left->SetPosition(at.x, at.y, at.z);
            }
            NameCellOnPlate(false);
            tbVector3 at = m.CardCellToWorld(m.m_cursorX, m.m_cursorY, 9);
            at.y = std::max(at.y, kLowestCursorY);
            if (m.m_cursor) m.m_cursor->MoveTo(at, false);
        } else {
            m.PlaySound(kSound_Wrong);
        }
    }
    if (!confirm) return;
    const CardGameCard* card = m.IsCell(m.m_cursorX, m.m_cursorY) ? m.GetCell(m.m_cursorX, m.m_cursorY) : nullptr;
    if (card && !card->IsRock()) {
        m.PlaySound(kSound_Take);
        m.m_prizeBlink = 0.5f;
    }
}
