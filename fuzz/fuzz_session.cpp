// High-score files ("session.bin") from arbitrary bytes, loaded as the session loads them:
// every entry left must be one a result could have made, and results ranked into the table
// by score and by time must keep it so.
#include <cstdint>
#include <cstdlib>

#include "framework/HighScoreTable.h"
#include "tbFuzzMark.h"
#include "tbFuzzSetup.h"

namespace {
void CheckEntries(const HighScoreTable& table) {
    for (int32 c = 0; c < HighScoreTable::kCategoryCount; ++c)
        for (int32 r = 0; r < HighScoreTable::kRankCount; ++r)
            for (int32 h = 0; h < HighScoreTable::kHeroCount; ++h)
                if (!HighScoreTable::IsEntryValid(table.GetEntry(c, r, h))) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    HighScoreTable table;
    // As the file is read: marked, or an older build's bare table.
    const std::vector<uint8> file = tbFuzzMarked(HighScoreTable::kMark, data, size);
    int32 dropped = 0;
    table.LoadFile(file.data(), uint32(file.size()), &dropped);
    CheckEntries(table);
    table.Load(data, uint32(size));
    CheckEntries(table);
    const struct {
        uint32 score;
        f32 time;
        bool byTime;
    } results[] = {{100, 1500.0f, false}, {0, 0.0f, true}, {0xFFFFFFFFu, 3599.5f, false}, {91, 1780.0f, true}};
    for (const auto& result : results) {
        for (int32 category = -1; category <= HighScoreTable::kCategoryCount; ++category) {
            for (int32 hero = 0; hero < HighScoreTable::kHeroCount; ++hero) {
                if (table.Qualifies(result.score, result.time, category, hero, result.byTime)) {
                    table.Insert("ABC", result.score, result.time, category, hero, result.byTime);
                }
            }
        }
    }
    CheckEntries(table);
    return 0;
}
