// The challenge table: every row a challenge state, clear bits unique within
// a campaign, and the row of a state found by its state.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "framework/GameStateTable.h"
#include "framework/SaveRecord.h"
#include "minigames/ChallengeTable.h"

namespace ChallengeTableTests {

namespace {

TEST(ChallengeTable, RowsAreChallengeStatesWithUniqueClearBits) {
    ASSERT_EQ(ChallengeTable::GetCount(), 105);
    std::set<int32> states;
    std::set<std::pair<int32, int32>> bits;
    int32 perHero[4] = {};
    for (int32 i = 0; i < ChallengeTable::GetCount(); ++i) {
        const ChallengeEntry& e = *ChallengeTable::GetEntry(i);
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
    EXPECT_STREQ(ChallengeTable::GetEntry(0)->nameKey, "challenge_10");
    EXPECT_EQ(ChallengeTable::GetEntry(104)->state, 262);
    EXPECT_EQ(ChallengeTable::GetEntry(-1), nullptr);
    EXPECT_EQ(ChallengeTable::GetEntry(105), nullptr);
    EXPECT_EQ(ChallengeTable::FindIndexByState(GAMESTATE_CHALLENGE_01), 4);
    EXPECT_EQ(ChallengeTable::FindIndexByState(GAMESTATE_PLAINS), -1);
}

// Each campaign keeps bits 0-63 in its first word and 64-127 in its second; the other
// campaigns' words stay untouched.
TEST(ChallengeTable, ClearBitsLandInTheirCampaignsWord) {
    struct Case {
        int32 campaign;
        int32 slot;
        uint64 SaveRecord::*word;
        uint64 bit;
    };
    const Case cases[] = {
        {0, 0, &SaveRecord::uChallengeGKFlags, 1ull},           {0, 64, &SaveRecord::uChallengeGKFlags2, 1ull},
        {1, 63, &SaveRecord::uChallengeDVKFlags, 1ull << 63},   {2, 70, &SaveRecord::uChallengeDDVKFlags2, 1ull << 6},
        {3, 127, &SaveRecord::uChallengeZVKFlags2, 1ull << 63},
    };
    for (const Case& c : cases) {
        g_saveRecord = SaveRecord();
        SaveData::SetChallengeCleared(true, c.campaign, c.slot);
        EXPECT_EQ(g_saveRecord.*c.word, c.bit) << c.campaign << " " << c.slot;
        EXPECT_TRUE(SaveData::IsChallengeCleared(c.campaign, c.slot));
        for (int32 other = 0; other < 4; ++other) {
            if (other != c.campaign) {
                EXPECT_FALSE(SaveData::IsChallengeCleared(other, c.slot));
            }
        }
        SaveData::SetChallengeCleared(false, c.campaign, c.slot);
        EXPECT_EQ(g_saveRecord.*c.word, 0u);
    }
    // A campaign past the four has no words.
    SaveData::SetChallengeCleared(true, 4, 1);
    EXPECT_FALSE(SaveData::IsChallengeCleared(4, 1));
}

TEST(ChallengeTable, AllClearedForHeroNeedsEveryRowOfThatHero) {
    g_saveRecord = SaveRecord();
    for (int32 hero = 0; hero < 4; ++hero) EXPECT_FALSE(ChallengeTable::AllClearedForHero(hero));
    const ChallengeEntry* last = nullptr;
    for (int32 i = 0; i < ChallengeTable::GetCount(); ++i) {
        const ChallengeEntry* e = ChallengeTable::GetEntry(i);
        if (e->heroType != 2) continue;
        SaveData::SetChallengeCleared(true, e->campaign, e->clearBit);
        last = e;
    }
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(ChallengeTable::AllClearedForHero(2));
    EXPECT_FALSE(ChallengeTable::AllClearedForHero(1));
    SaveData::SetChallengeCleared(false, last->campaign, last->clearBit);
    EXPECT_FALSE(ChallengeTable::AllClearedForHero(2));
    g_saveRecord = SaveRecord();
}

}  // namespace

}  // namespace ChallengeTableTests
