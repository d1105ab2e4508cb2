#include "cards/CardDataFormat.h"

#include "cards/CardDataManager.h"
#include "core/tbAssert.h"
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

struct StringFieldList {
    int32 table;
    uint32 offsets[4];
    int32 count;
};

// The string fields of each named record kind, by byte offset inside the record.
constexpr StringFieldList kStringFields[] = {
    {kCardTable_Cards, {0, 12}, 2},
    {kCardTable_Decks, {0}, 1},
    {kCardTable_Boards, {0}, 1},
    {kCardTable_Battles, {0, 220, 224, 228}, 4},
};

uint32 ReadWord(const uint8* at) {
    return uint32(at[0]) | uint32(at[1]) << 8 | uint32(at[2]) << 16 | uint32(at[3]) << 24;
}

}  // namespace

constexpr uint32 CardDataFormat::kRecordSizes[kCardTableCount];

bool CardDataFormat::Validate(const uint8* data, uint32 size, const char* source) {
    if (!data || size < kHeaderSize) {
        tbLog("CardData: %s is %u bytes, shorter than its header; no card data is loaded\n", source, size);
        return false;
    }
    uint32 counts[kCardTableCount];
    for (int32 table = 0; table < kCardTableCount; ++table) {
        const uint8* word = data + 4 + 16 * table;
        counts[table] = ReadWord(word + 8);
        const uint64 offset = ReadWord(word + 12);
        const uint64 end = offset + uint64(counts[table]) * kRecordSizes[table];
        if (end > size || (offset % 4 != 0 && counts[table] > 0 && table != kCardTable_Strings)) {
            tbLog(
                "CardData: %s table %d (%u entries at %u) lies outside the file of %u bytes; no card data is loaded\n",
                source, table, counts[table], uint32(offset), size);
            return false;
        }
    }
    const uint32 stringsSize = counts[kCardTable_Strings];
    const uint8* strings = data + ReadWord(data + 4 + 12);
    if (stringsSize > 0 && strings[stringsSize - 1] != 0) {
        tbLog("CardData: %s ends its string table inside a string; no card data is loaded\n", source);
        return false;
    }
    for (const StringFieldList& list : kStringFields) {
        const uint8* records = data + ReadWord(data + 4 + 16 * list.table + 12);
        for (uint32 i = 0; i < counts[list.table]; ++i) {
            for (int32 f = 0; f < list.count; ++f) {
                const uint32 at = ReadWord(records + i * kRecordSizes[list.table] + list.offsets[f]);
                if (at >= stringsSize) {
                    tbLog(
                        "CardData: %s record %u of table %d names string %u outside the %u-byte string table; no "
                        "card data is loaded\n",
                        source, i, list.table, at, stringsSize);
                    return false;
                }
            }
        }
    }
    // A board is a layout of its own (base board 0) or names one; a layout's cells are no cell,
    // edge cells and play cells, and any other word there would be read as a cell of nothing.
    const uint8* boards = data + ReadWord(data + 4 + 16 * kCardTable_Boards + 12);
    const uint32 boardCount = counts[kCardTable_Boards];
    for (uint32 i = 0; i < boardCount; ++i) {
        const CardBoardRecord& board = reinterpret_cast<const CardBoardRecord*>(boards)[i];
        if (board.baseBoard != 0) continue;
        for (int32 cell = 0; cell < kCardBoardCells; ++cell) {
            const int32 word = board.cells[cell];
            if (word == kCardCell_None || word == kCardCell_Edge || word == kCardCell_Empty) continue;
            tbLog("CardData: %s board %u has the word %d in cell %d of its layout; no card data is loaded\n", source,
                  i, word, cell);
            return false;
        }
    }
    return true;
}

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
    TB_ASSERT(index < (s32)m_moveCount, "index < (s32)m_moveCount");
    return g_cardData.GetMovesListItem(firstItem + index);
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
