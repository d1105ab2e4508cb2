// What the card data records answer about themselves: names and portraits through the loaded
// data's string table, arrow strengths, board cells.
#include "cards/CardDataFormat.h"

#include "cards/CardDataManager.h"
#include "framework/DialogueManager.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"

namespace {

constexpr const char* kCardCheaterBundle = "cards/cardCheater.anb";
constexpr const char* kCarderBundle = "cards/carder.anb";
constexpr int32 kFirstCheatType = -4;
constexpr int32 kLastCheatType = -2;
constexpr int32 kLastCellCard = 9999;

constexpr int32 kArrowWeights[kCardArrowKindCount] = {1, 1, 4, 3, 2};

}  // namespace

const char* CardRecord::GetName() const { return g_cardData.GetString(name); }

int32 CardRecord::GetArrowStrength(int32 side) const {
    int32 strength = 0;
    for (int32 kind = 0; kind < kCardArrowKindCount; ++kind) strength += kArrowWeights[kind] * arrows[kind][side];
    return strength;
}

int32 CardRecord::CountArrowDirections() const {
    int32 count = 0;
    for (int32 side = 0; side < kCardSideCount; ++side) count += HasArrow(side) ? 1 : 0;
    return count;
}

bool CardRecord::HasSingleArrow() const {
    for (int32 side = 0; side < kCardSideCount; ++side) {
        if (arrows[kCardArrow_Normal][side] == 1) return true;
    }
    return false;
}

bool CardRecord::HasDoubleArrow() const {
    for (int32 side = 0; side < kCardSideCount; ++side) {
        if (arrows[kCardArrow_Normal][side] == 2) return true;
    }
    return false;
}

bool CardRecord::HasArrowKind(int32 kind) const {
    for (int32 side = 0; side < kCardSideCount; ++side) {
        if (arrows[kind][side] > 0) return true;
    }
    return false;
}

const char* CardRecord::GetPortraitBundle() const {
    if (type >= kFirstCheatType && type <= kLastCheatType) return kCardCheaterBundle;
    if (type <= 0) return kCarderBundle;
    const char* bundle = g_cardData.GetString(portraitBundle);
    if (g_sessionManager.IsJapanese()) return DialogueManager::GetJapanesePortrait(bundle);
    return bundle;
}

const char* CardDeckRecord::GetName() const { return g_cardData.GetString(name); }

const char* CardBoardRecord::GetName() const { return g_cardData.GetString(name); }

const CardRecord* CardBoardRecord::GetCellCard(int32 row, int32 column) const {
    const int32 card = cells[column + kCardBoardSize * row] & ~kCardCell_Side1;
    if (card < 1 || card > kLastCellCard || card >= g_cardData.GetCardCount()) return nullptr;
    return &g_cardData.GetCard(card);
}

bool CardBoardRecord::IsCellSide0(int32 row, int32 column) const {
    return (cells[column + kCardBoardSize * row] & kCardCell_Side1) == 0;
}

const CardMovesListItem& CardMovesList::GetItem(int32 index) const {
    // A move past the list's count reads as a move the data lacks: an empty one.
    return g_cardData.GetMovesListItem(index < m_moveCount ? firstItem + index : -1);
}

const char* CardBattleRecord::GetName() const { return g_cardData.GetString(name); }

const CardBoardRecord& CardBattleRecord::GetBoard() const { return g_cardData.GetBoard(board); }

const CardDeckRecord* CardBattleRecord::GetPlayerDeck() const {
    return playerDeck == 0 ? nullptr : &g_cardData.GetDeck(playerDeck);
}

const CardDeckRecord& CardBattleRecord::GetOpponentDeck() const {
    const bool replay = SaveManager::GetSaveSlot().uGameCompleteCount > 0 && replayDeck != 0;
    return g_cardData.GetDeck(replay ? replayDeck : opponentDeck);
}

const CardAIRecord& CardBattleRecord::GetOpponentAI() const {
    const bool replay = SaveManager::GetSaveSlot().uGameCompleteCount > 0 && replayProfile != 0;
    return g_cardData.GetAI(replay ? replayProfile : opponentProfile);
}
