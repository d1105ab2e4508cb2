#include <gtest/gtest.h>

#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"

namespace SaveDataCardsTests {

namespace {

SaveData FreshSlot() {
    SaveData slot = {};
    return slot;
}

void FillNpcOwned(SaveData& slot, uint32 count) {
    for (uint32 i = 0; i < count; ++i) slot.AddNPCOwnedCard(i % 64, 10 + i);
}

}  // namespace

TEST(SaveDataCards, SetCardCountClampsAndKeepsUnlimited) {
    SaveData slot = FreshSlot();
    const struct {
        int32 before, set, after;
    } cases[] = {{0, 150, 99}, {3, -5, 0}, {-1, 7, -1}, {-1, 0, -1}, {5, 42, 42}};
    for (const auto& c : cases) {
        slot.rCardsCollected[20] = c.before;
        slot.SetCardCount(20, c.set);
        EXPECT_EQ(slot.rCardsCollected[20], c.after) << c.before << " -> " << c.set;
    }
    slot.rCardsCollected[20] = 0;
    slot.rCardsCollected[4] = -1;
    slot.rCardsCollected[149] = 2;
    EXPECT_EQ(slot.CountCollectedCards(), 2u);
}

TEST(SaveDataCards, NpcOwnedListAddsOverflowsAndRemoves) {
    SaveData slot = FreshSlot();
    FillNpcOwned(slot, 5);
    slot.RemoveNPCOwnedCard(3);
    EXPECT_EQ(slot.GetNPCOwnedCard(2), 12u);
    EXPECT_EQ(slot.GetNPCOwnedCard(3), 14u);
    EXPECT_EQ(slot.GetNPCOwnedBattle(3), 4u);
    EXPECT_EQ(slot.GetNPCOwnedCard(4), 0u);
    slot.RemoveNPCOwnedCard(17);  // past the end of the list
    EXPECT_EQ(slot.GetNPCOwnedCard(3), 14u);

    SaveData full = FreshSlot();
    FillNpcOwned(full, 30);
    full.rCardsLost[10] = 4;
    full.AddNPCOwnedCard(7, 77);
    EXPECT_EQ(full.GetNPCOwnedCard(0), 11u);
    EXPECT_EQ(full.GetNPCOwnedCard(28), 39u);
    EXPECT_EQ(full.GetNPCOwnedCard(29), 77u);
    EXPECT_EQ(full.GetNPCOwnedBattle(29), 7u);
    EXPECT_EQ(full.rCardsLost[10], 5);  // the oldest card fell out: it counts as lost
    EXPECT_EQ(full.rCardsLost[11], 0);
    full.rCardsLost[11] = 99;
    full.AddNPCOwnedCard(7, 78);
    EXPECT_EQ(full.rCardsLost[11], 99);
    EXPECT_EQ(full.GetNPCOwnedCard(0), 12u);
    EXPECT_TRUE(full.HasCard(11));

    full.RemoveNPCOwnedCard(29);
    EXPECT_EQ(full.GetNPCOwnedCard(29), 0u);
    EXPECT_EQ(full.GetNPCOwnedCard(28), 77u);
}

TEST(SaveDataCards, StolenCheatAndChallengeBits) {
    SaveData slot = FreshSlot();
    slot.SetCardStolen(63, 15, true);
    EXPECT_TRUE(slot.IsCardStolen(63, 15));
    EXPECT_EQ(slot.rCardStolen[63], 0x8000u);
    slot.SetCardStolen(63, 15, false);
    EXPECT_FALSE(slot.IsCardStolen(63, 15));

    for (int32 cheat : {-2, -3, -4, -2}) slot.AddCheatCard(cheat);
    EXPECT_EQ(slot.rCardsCheat[0], -2);
    EXPECT_EQ(slot.rCardsCheat[2], -4);

    const SaveRecord saved = g_saveRecord;
    SaveData::SetChallengeFlag(true, 1, 64);
    EXPECT_EQ(g_saveRecord.uChallengeDVKFlags2, saved.uChallengeDVKFlags2 | 1u);
    EXPECT_TRUE(SaveData::HasChallengeFlag(1, 64));
    EXPECT_FALSE(SaveData::HasChallengeFlag(2, 64));
    SaveData::SetChallengeFlag(false, 1, 64);
    EXPECT_FALSE(SaveData::HasChallengeFlag(1, 64));
    g_saveRecord = saved;
}

TEST(SaveDataCards, StageIndexCampaignFlagsAndCollectedBits) {
    const uint32 heroType = g_saveSlot.uPlayerType;
    const struct {
        uint32 hero;
        uint64 mask;
        int32 index;
    } cases[] = {{3, 0x2000000, 25}, {0, 0x2000000, -1}, {3, 0, -1},
                 {0, 0, -1},         {1, 0x1000000, 24}, {3, 1ull << 40, 40}};
    for (const auto& c : cases) {
        g_saveSlot.uPlayerType = c.hero;
        EXPECT_EQ(SaveData::GetStageIndex(c.mask), c.index) << c.hero << " " << c.mask;
    }
    g_saveSlot.uPlayerType = heroType;

    SaveData slot = FreshSlot();
    slot.uMapEncounterFlags = 0x80000002u;
    EXPECT_TRUE(slot.HasCampaignFlags(0x2));
    EXPECT_TRUE(slot.HasCampaignFlags(0x80000000u));
    EXPECT_FALSE(slot.HasCampaignFlags(0x6));
    EXPECT_FALSE(slot.HasCampaignFlags(1ull << 32));
    slot.rStageCollectables[44] = 0x10;
    EXPECT_TRUE(slot.HasCollectedBit(44, 4));
    EXPECT_FALSE(slot.HasCollectedBit(45, 4));
    EXPECT_FALSE(slot.HasCollectedBit(44, 32));
}

TEST(SaveDataCards, LinkedBattlesAreWonTogether) {
    SaveManager::AddLinkedCardBattles(3, 9);
    SaveData slot = FreshSlot();
    slot.SetCardBattleWon(9);
    EXPECT_EQ(slot.rCardBattleWon, (1ull << 3) | (1ull << 9));
    SaveManager::ClearLinkedCardBattles();
    slot.rCardBattleWon = 0;
    slot.SetCardBattleWon(9);
    EXPECT_EQ(slot.rCardBattleWon, 1ull << 9);
}

TEST(SaveDataCardsDeathTest, IndexesOutsideTheirBoundsAssert) {
    SaveData slot = FreshSlot();
    EXPECT_EXIT(slot.AddNPCOwnedCard(64, 5), ::testing::ExitedWithCode(255), "rCardBattleIndex < kCardBattleMax");
    EXPECT_EXIT(slot.SetCardStolen(0, 16, true), ::testing::ExitedWithCode(255), "deckIndex < kCardDeckSizeMax");
    EXPECT_EXIT(SaveData::HasChallengeFlag(0, 128), ::testing::ExitedWithCode(255), "slot < 128");
}

}  // namespace SaveDataCardsTests
