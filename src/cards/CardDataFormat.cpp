#include "cards/CardDataFormat.h"

#include "core/tbAssert.h"
#include "data/tbFileFault.h"

namespace {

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
    if (const char* why = kMark.Check(data, size)) {
        tbFileFault::Report(source, "is not usable card data: %s; no card data is loaded", why);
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
            tbLog("CardData: %s board %u has the word %d in cell %d of its layout; no card data is loaded\n", source, i,
                  word, cell);
            return false;
        }
    }
    return true;
}
