#include <gtest/gtest.h>

#include "framework/DevoveItemTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"

namespace DevoveItemTableTests {

namespace {

using Table = DevoveItemTable;

class DevoveItemTableTest : public ::testing::Test {
protected:
    void SetUp() override { g_saveSlot.Reset(false); }
    void TearDown() override { g_saveSlot.Reset(false); }
    static void CollectAll() {
        for (int32 i = 0; i < Table::kRowCount; ++i) Table::SetCollectedCurrent(Table::GetRow(i).item);
    }
};

TEST_F(DevoveItemTableTest, RowsAndGroupBits) {
    const struct {
        int32 row, item, category, variant, group, tier, price, groupIndex;
    } rows[] = {
        {0, 70, 0, 0, 0, 255, 1000, 0}, {5, 75, 0, 5, 0, 3, 3000, 5},   {9, 81, 2, 5, 2, 1, 2000, 3},
        {13, 87, 1, 5, 1, 0, 2500, 1},  {22, 89, 3, 1, 3, 3, 4000, 4},  {23, 62, 5, 0, 6, 100, 0, 0},
        {24, 93, 4, 0, 6, 99, 4000, 1}, {26, 95, 4, 3, 6, 99, 4000, 3}, {32, 101, 4, 0, 6, 99, 5000, 9},
    };
    for (const auto& r : rows) {
        const Table::Row& row = Table::GetRow(r.row);
        EXPECT_EQ(row.item, r.item) << r.row;
        EXPECT_EQ(row.category, r.category) << r.row;
        EXPECT_EQ(row.variant, r.variant) << r.row;
        EXPECT_EQ(row.group, r.group) << r.row;
        EXPECT_EQ(int32(row.tier), r.tier) << r.row;
        EXPECT_EQ(row.price, r.price) << r.row;
        EXPECT_EQ(&Table::FindRow(r.item), &row);
        EXPECT_EQ(Table::GetGroupIndex(r.item), r.groupIndex) << r.row;
    }
    for (int32 absent : {0, 35, 69, 102, -1}) {
        EXPECT_EQ(Table::FindRow(absent).item, 0) << absent;
        EXPECT_EQ(Table::FindRow(absent).category, -1) << absent;
        EXPECT_EQ(Table::GetGroupIndex(absent), -1) << absent;
        EXPECT_FALSE(Table::IsOwnedByCurrentSave(absent)) << absent;
        EXPECT_FALSE(Table::IsSeen(absent)) << absent;
    }
    EXPECT_EQ(Table::GetRow(33).item, 0);
}

TEST_F(DevoveItemTableTest, OwnershipBitsInTheCategoryWord) {
    // Starting items own themselves on a fresh slot and need no bit.
    for (int32 item : {70, 76, 82, 88}) EXPECT_TRUE(Table::IsOwnedByCurrentSave(item)) << item;
    const struct {
        int32 item, word;
        uint32 bit;
    } cases[] = {
        {72, 0, 1u << 1}, {81, 2, 1u << 3}, {86, 1, 1u << 5}, {62, 5, 1u << 0}, {94, 4, 1u << 2}, {101, 4, 1u << 9},
    };
    for (const auto& c : cases) {
        SaveData slot;
        slot.Reset(false);
        EXPECT_FALSE(Table::IsCollected(slot, c.item)) << c.item;
        Table::SetCollected(slot, c.item);
        EXPECT_EQ(slot.rPlayerEquipmentCollected[c.word], c.bit) << c.item;
        EXPECT_TRUE(Table::IsCollected(slot, c.item)) << c.item;
        EXPECT_FALSE(Table::IsOwnedByCurrentSave(c.item)) << "another record than the current slot";
    }
    SaveData slot;
    slot.Reset(false);
    Table::SetCollected(slot, 35);  // not in the table: nothing written
    for (uint32 word : slot.rPlayerEquipmentCollected) EXPECT_EQ(word, 0u);
}

TEST_F(DevoveItemTableTest, SeenMarks) {
    EXPECT_TRUE(Table::IsSeen(70)) << "starting items";
    EXPECT_FALSE(Table::IsSeen(72));
    EXPECT_FALSE(Table::IsSeen(62)) << "the potion's tier is below the always-seen ones";
    for (int32 item = 93; item <= 101; ++item) EXPECT_TRUE(Table::IsSeen(item)) << item;
    Table::MarkSeen(72);
    EXPECT_EQ(g_saveSlot.uEquipmentNotify, 1u << 1);
    Table::MarkSeen(100);
    EXPECT_EQ(g_saveSlot.uEquipmentNotify, (1u << 1) | (1u << 31));
    // The last row has no bit in the 32-bit word: marking it leaves the word alone.
    Table::MarkSeen(101);
    EXPECT_EQ(g_saveSlot.uEquipmentNotify, (1u << 1) | (1u << 31));
    EXPECT_TRUE(Table::IsSeen(101));
}

TEST_F(DevoveItemTableTest, UnseenByCategory) {
    for (int32 c = 0; c <= 5; ++c) EXPECT_FALSE(Table::HasUnseenInCategory(c)) << c;
    Table::SetCollectedCurrent(72);
    EXPECT_TRUE(Table::HasUnseenInCategory(0));
    Table::MarkSeen(72);
    EXPECT_FALSE(Table::HasUnseenInCategory(0));
    CollectAll();
    EXPECT_FALSE(Table::HasUnseenInCategory(4)) << "arcana are always seen";
    EXPECT_FALSE(Table::HasUnseenInCategory(5)) << "no potion held";
    g_saveSlot.uPlayerPotion = 1;
    EXPECT_TRUE(Table::HasUnseenInCategory(5));
    Table::MarkSeen(62);
    EXPECT_FALSE(Table::HasUnseenInCategory(5));
}

TEST_F(DevoveItemTableTest, CountsAndTiers) {
    EXPECT_EQ(Table::CountCollected(), 4);
    EXPECT_FALSE(Table::AllCollected());
    EXPECT_FALSE(Table::AllCollectedUpToTier(0));
    EXPECT_FALSE(Table::AllCollectedUpToTier(255));
    for (int32 item : {72, 87, 83, 77, 91}) Table::SetCollectedCurrent(item);
    EXPECT_TRUE(Table::AllCollectedUpToTier(0));
    EXPECT_FALSE(Table::AllCollectedUpToTier(1));
    for (int32 item : {71, 73, 74, 75, 78, 81, 80, 79, 85, 84, 86, 92, 90, 89}) Table::SetCollectedCurrent(item);
    // Tiers up to 3 cover neither the starting items nor the potion and arcana.
    EXPECT_TRUE(Table::AllCollectedUpToTier(3));
    EXPECT_FALSE(Table::AllCollectedUpToTier(99));
    EXPECT_EQ(Table::CountCollected(), 23);
    for (int32 item = 93; item <= 101; ++item) Table::SetCollectedCurrent(item);
    EXPECT_TRUE(Table::AllCollected()) << "the potion does not count";
    EXPECT_FALSE(Table::AllCollectedUpToTier(100));
    EXPECT_EQ(Table::CountCollected(), 32);
    g_saveSlot.uMealsToServe = 1;
    Table::SetCollectedCurrent(62);
    EXPECT_EQ(Table::CountCollected(), 33);
    EXPECT_TRUE(Table::AllCollectedUpToTier(255));
}

TEST_F(DevoveItemTableTest, UnlockByTier) {
    Table::SetCollectedUpToTier(1);
    for (int32 i = 0; i < Table::kRowCount; ++i) {
        const Table::Row& row = Table::GetRow(i);
        EXPECT_EQ(Table::IsOwnedByCurrentSave(row.item), row.tier <= 1 || row.tier == 255) << row.item;
    }
}

TEST_F(DevoveItemTableTest, NextAndPreviousCollectedWalks) {
    struct Case {
        int32 category, current, next, prev;
    };
    const Case onlyStarting[] = {
        {0, 75, 70, 70}, {0, 72, 70, 70}, {0, 70, 70, 70}, {0, 0, 70, 70}, {4, 0, 0, 0}, {4, 96, 0, 0}, {0, 35, 0, 0},
    };
    for (const Case& c : onlyStarting) {
        EXPECT_EQ(Table::NextCollected(c.category, c.current), c.next) << c.category << " " << c.current;
        EXPECT_EQ(Table::PrevCollected(c.category, c.current), c.prev) << c.category << " " << c.current;
    }
    CollectAll();
    // Table order of the casings: 70, 72, 71, 73, 74, 75.
    const Case all[] = {
        {0, 75, 70, 74}, {0, 70, 72, 75},   {0, 72, 71, 70}, {0, 0, 70, 75},
        {2, 79, 76, 80}, {4, 101, 93, 100}, {5, 62, 62, 62}, {0, 82, 70, 75},
    };
    for (const Case& c : all) {
        EXPECT_EQ(Table::NextCollected(c.category, c.current), c.next) << c.category << " " << c.current;
        EXPECT_EQ(Table::PrevCollected(c.category, c.current), c.prev) << c.category << " " << c.current;
    }
}

}  // namespace

}  // namespace DevoveItemTableTests
