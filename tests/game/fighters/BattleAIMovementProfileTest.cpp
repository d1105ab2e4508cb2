// The computer's travel constants: each fighter's row fills only its own words, and an index
// without a row leaves the profile empty.
#include <gtest/gtest.h>

#include "fighters/BattleAIMovementProfile.h"

namespace BattleAIMovementProfileTests {

namespace {

TEST(BattleAIMovementProfileTest, RowsFillTheirWordsAndNothingElse) {
    const struct {
        int32 index;
        std::initializer_list<std::pair<int32, f32>> words;
    } cases[] = {{0, {{4, 2.88f}, {24, 20.0f}, {25, 0.0f}, {26, 1.1f}}},
                 {1, {{14, 4.5f}, {15, -10.0f}, {16, 5.0f}, {17, -10.0f}, {18, 0.96f}, {28, 6.5f}}},
                 {2, {{4, 2.88f}}},
                 {4, {{8, 0.29761907f}, {9, 0.0f}, {10, 0.7f}, {27, 10.416f}}},
                 // The dark digger's clod throws come from the clod's own answer.
                 {5, {{0, 2.5f}, {1, 2.0f}, {2, 5.0f}, {4, 2.88f}, {29, 4.0f}, {30, 9.5f}, {31, 17.0f}, {32, -30.0f}}},
                 {8, {{22, 27.2f}, {23, 1.0f}, {24, 38.57143f}, {25, 0.0f}, {26, 0.2333333f}}},
                 {12, {{4, 7.2f}, {5, 2.0f}}},
                 {13, {{0, 1.0f}, {1, 4.0f}, {2, 13.0f}, {4, 2.88f}, {24, 15.0f}, {25, 0.0f}, {26, 1.0f}}},
                 {14, {}},
                 {-1, {}},
                 {99, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        BattleAIMovementProfile profile;
        for (f32& w : profile.words) w = 7.0f;
        profile.Fill(c.index);
        f32 expected[BattleAIMovementProfile::kWordCount] = {};
        for (const auto& w : c.words) expected[w.first] = w.second;
        for (int32 i = 0; i < BattleAIMovementProfile::kWordCount; ++i)
            EXPECT_FLOAT_EQ(profile.words[i], expected[i]) << i;
    }
}

}  // namespace

}  // namespace BattleAIMovementProfileTests
