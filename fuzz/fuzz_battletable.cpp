// The versus character tables from arbitrary bytes: the entry table and the attribute table
// (the input split in two at its first two bytes' length), every cell the select screens and
// the fighters read, by entry and by character index, in and out of range.
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/tbStringTableFormat.h"
#include "tbFuzzArchive.h"
#include "tbFuzzMark.h"
#include "tbFuzzSetup.h"
#include "versus/BattleCharacterTable.h"

namespace {
volatile size_t g_sink;
void Use(const char* text) {
    if (text) g_sink = std::strlen(text);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 20)) return 0;
    const size_t length = size - 2;
    const size_t split = size_t(data[0] | data[1] << 8) < length ? size_t(data[0] | data[1] << 8) : length;
    const uint8_t* rest = data + 2;
    using F = tbStringTableFormat;
    tbFuzzArchive archive(
        {{BattleCharacterTable::kEntryTable, tbFuzzMarked(F::kMasterMark, rest, split), true},
         {BattleCharacterTable::kAttributeTable, tbFuzzMarked(F::kMasterMark, rest + split, length - split), true}});
    namespace T = BattleCharacterTable;
    g_sink = size_t(T::GetEntryCount()) + T::HasEntryColumn(T::kAnimColumn);
    for (int32 entry = -1; entry <= 23; ++entry) {
        for (const char* column : {T::kAnimColumn, T::kFairyAnimColumn, T::kSpeakerColumn, T::kPortraitColumn,
                                   T::kIconColumn, T::kEnableColumn, T::kIdColumn, "Missing"}) {
            Use(T::GetEntryCell(entry, column));
        }
    }
    for (int32 character = -1; character <= 22; ++character) {
        Use(T::GetAnimBundle(character));
        Use(T::GetFairyBundle(character));
        BattleCharacterAttributes attributes;
        if (T::LoadAttributes(character, &attributes)) g_sink = size_t(attributes.Get(attributes.kHealth));
    }
    T::Release();
    return 0;
}
