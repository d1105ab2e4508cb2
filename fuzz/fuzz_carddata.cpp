// The card data file ("cards/carddata.crd") from arbitrary bytes, as its resource takes it: the
// checks run first, and a file they pass must be safe to use. Every table record is then read
// where the header puts it and every named string field followed to its end, so a table or a
// string the checks let through outside the file would be read past the input.
#include <cstdint>
#include <cstring>
#include <vector>

#include "cards/CardDataFormat.h"
#include "tbFuzzMark.h"
#include "tbFuzzSetup.h"

namespace {

volatile uint32 g_sink;

uint32 Word(const uint8* at) { return uint32(at[0]) | uint32(at[1]) << 8 | uint32(at[2]) << 16 | uint32(at[3]) << 24; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // A copy of exactly the input's size: a read past it is a read past the heap block.
    const std::vector<uint8> file = tbFuzzMarked(CardDataFormat::kMark, data, size);
    if (!CardDataFormat::Validate(file.data(), uint32(file.size()), "fuzz")) return 0;
    uint32 sum = 0;
    const uint8* base = file.data();
    for (int32 table = 0; table < kCardTableCount; ++table) {
        const uint32 count = Word(base + 4 + 16 * table + 8);
        const uint32 offset = Word(base + 4 + 16 * table + 12);
        const uint32 bytes = count * CardDataFormat::kRecordSizes[table];
        for (uint32 i = 0; i < bytes; ++i) sum += base[offset + i];
    }
    // Names of cards, decks, boards and battles: each must end inside the string table.
    const uint32 stringsAt = Word(base + 4 + 12);
    const int32 named[] = {kCardTable_Cards, kCardTable_Decks, kCardTable_Boards, kCardTable_Battles};
    for (int32 table : named) {
        const uint32 count = Word(base + 4 + 16 * table + 8);
        const uint32 offset = Word(base + 4 + 16 * table + 12);
        for (uint32 i = 0; i < count; ++i) {
            const uint32 at = Word(base + offset + i * CardDataFormat::kRecordSizes[table]);
            sum += uint32(std::strlen(reinterpret_cast<const char*>(base + stringsAt + at)));
        }
    }
    g_sink = sum;
    return 0;
}
