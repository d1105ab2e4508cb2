#include "CardKeyPlayer.h"

#include <SDL.h>

#include "cards/CardGameCard.h"
#include "cards/CardGameManager.h"
#include "cards/CardPiece.h"
#include "cards/CardResultsPrompt.h"

namespace {

constexpr int32 kWalk[] = {SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_UP};
// The cursor presses of a hint path: 0 up, 1 left, 2 down, 3 right.
constexpr int32 kPathKeys[] = {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT};
constexpr int32 kStuckInCellFrames = 1200;
constexpr int32 kRetryBackFrames = 60;

}  // namespace

bool CardKeyPlayer::FirstLegalMove(CardGameManager& m, int32 slot, CardAIMove* out) {
    for (int32 s = 0; s < CardGameManager::kHandSlots; ++s) {
        if ((slot >= 0 && s != slot) || !m.GetHand(0, s)) continue;
        for (int32 cell = 0; cell < kCardBoardCells; ++cell) {
            for (int32 type = 0; type <= CardGameAI::kType_Place; ++type) {
                const CardAIMove move{s, cell % kCardBoardSize, cell / kCardBoardSize, type, false};
                if (!m.IsLegalMove(0, move)) continue;
                *out = move;
                return true;
            }
        }
    }
    return false;
}

int32 CardKeyPlayer::PrizeKey(const CardGameManager& m) {
    // The winner walks the cursor to a card of the loser's and takes it.
    for (int32 cell = 0; cell < kCardBoardCells; ++cell) {
        const CardGameCard* card = m.GetCell(cell % kCardBoardSize, cell / kCardBoardSize);
        if (!card || card->IsRock() || card->GetBlock().owner != 1) continue;
        const int32 dx = cell % kCardBoardSize - m.m_cursorX, dy = cell / kCardBoardSize - m.m_cursorY;
        return dx < 0   ? SDL_SCANCODE_LEFT
               : dx > 0 ? SDL_SCANCODE_RIGHT
               : dy < 0 ? SDL_SCANCODE_UP
               : dy > 0 ? SDL_SCANCODE_DOWN
                        : kConfirmKey;
    }
    return kConfirmKey;
}

int32 CardKeyPlayer::NextKey(CardGameManager& m, int32 frame) {
    using M = CardGameManager;
    const int32 state = m.GetState();
    if (state == M::kMatchStateChooseCell && m_previous != M::kMatchStateChooseCell) m_pathSteps = -1;
    m_previous = state;
    m_inCell = state == M::kMatchStateChooseCell ? m_inCell + 1 : 0;
    const CardResultsPrompt* prompt = m.GetResultsPrompt();
    const bool retry = prompt && prompt->GetMode() == CardResultsPrompt::kMode_Retry;
    m_retryFrames = retry ? m_retryFrames + 1 : 0;
    if (frame % 10 != 0) return 0;
    // Lost, he does not play again: back moves to the give-up entry, which he takes.
    if (retry) return m_retryFrames < kRetryBackFrames ? kBackKey : kConfirmKey;
    if (state == M::kMatchStateChoosePrize) return PrizeKey(m);
    // The end plate and the prompt's pages wait for a confirm, whoever moved last.
    if (state >= M::kMatchStateResult) return kConfirmKey;
    if (m.GetCurrentPlayer() != 0) return 0;
    int32 key = kConfirmKey;
    CardAIMove move{};
    if (m_inCell > kStuckInCellFrames) {
        key = kBackKey;
    } else if (state == M::kMatchStateChooseCard) {
        if (FirstLegalMove(m, -1, &move) && move.handSlot != m.m_handCursor)
            key = move.handSlot < m.m_handCursor ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN;
        else if (!FirstLegalMove(m, -1, &move) && (frame / 10) % 2 == 1)
            key = SDL_SCANCODE_DOWN;
    } else if (state == M::kMatchStateChooseCell) {
        if (m_pathSteps < 0) {
            m_pathIndex = m_pathSteps = 0;
            if (!FirstLegalMove(m, m.m_handCursor, &move)) return kBackKey;  // back for a card that can move
            m_pathSteps = CardGameAI(m.GetBoardModel())
                              .FindHintPath(move.handSlot, move.x, move.y, move.type, m.GetStartColumn(),
                                            m.GetStartRow(), m_path, CardGameAI::kMaxPathSteps, 0);
        }
        if (m_pathIndex < m_pathSteps) {
            key = kPathKeys[m_path[m_pathIndex++] % 4u];
        } else if (m_pathIndex > m_pathSteps && (frame / 10) % 2 == 1) {
            m_walk = m_walk * 1103515245u + 12345u;
            key = kWalk[(m_walk >> 16) % 4u];
        } else {
            ++m_pathIndex;
        }
    }
    return key;
}
