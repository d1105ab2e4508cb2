// The challenge table: every row a challenge state, clear bits unique within
// a campaign, and the row of a state found by its state.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "framework/GameStateTable.h"
#include "minigames/ChallengeTable.h"

namespace ChallengeTableTests {

namespace {

TEST(ChallengeTable, RowsAreChallengeStatesWithUniqueClearBits) {
    ASSERT_EQ(ChallengeTable::GetCount(), 105);
    std::set<int32> states;
    std::set<std::pair<int32, int32>> bits;
    int32 perHero[4] = {};
    for (int32 i = 0; i < ChallengeTable::GetCount(); ++i) {
        const ChallengeEntry& e = ChallengeTable::GetEntry(i);
        ASSERT_GE(e.state, 0);
        ASSERT_LT(e.state, kGameStateCount);
        // The card challenges run in the menu world; every other one is a challenge level.
        const GameStateDef& row = g_gameStates[e.state];
        EXPECT_TRUE(row.screenMode == kScreenMode_Challenge || row.worldType == kWorldType_Menu) << e.state;
        EXPECT_TRUE(states.insert(e.state).second) << "state " << e.state << " twice";
        EXPECT_TRUE(bits.insert({e.campaign, e.clearBit}).second) << "bit " << e.clearBit << " of " << e.campaign;
        EXPECT_EQ(e.campaign, e.heroType);
        EXPECT_LT(e.clearBit, 128);
        EXPECT_EQ(e.secondPlayer, 0);
        ++perHero[e.heroType];
        EXPECT_EQ(ChallengeTable::FindByState(e.state), &e);
    }
    EXPECT_EQ(perHero[0], 29);
    EXPECT_EQ(perHero[1], 26);
    EXPECT_EQ(perHero[2], 23);
    EXPECT_EQ(perHero[3], 27);
    EXPECT_EQ(ChallengeTable::FindByState(GAMESTATE_PLAINS), nullptr);
    EXPECT_STREQ(ChallengeTable::GetEntry(0).nameKey, "challenge_10");
    EXPECT_EQ(ChallengeTable::GetEntry(104).state, 262);
}

}  // namespace

}  // namespace ChallengeTableTests
