#include <gtest/gtest.h>

#include <cstring>

#include "framework/DevoveItemTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"

namespace {

class DevoveItemTableTest : public ::testing::Test {
protected:
    void SetUp() override { std::memset(static_cast<void*>(&g_saveSlot), 0, sizeof(g_saveSlot)); }
};

TEST_F(DevoveItemTableTest, RowsWithRecipeColumnsLevelsAndPrices) {
    const struct { int32 row, item, kind, column, level, price; } rows[] = {
        {0, 70, 0, 0, -1, 1000}, {5, 75, 0, 0, 3, 3000},  {9, 81, 2, 2, 1, 2000},  {13, 87, 1, 1, 0, 2500},
        {22, 89, 3, 3, 3, 4000}, {23, 62, 5, 6, 100, 0},  {24, 93, 4, 6, 99, 4000}, {32, 101, 4, 6, 99, 5000},
    };
    for (const auto& r : rows) {
        const DevoveItemTable::Row& row = DevoveItemTable::GetRow(r.row);
        EXPECT_EQ(row.item, r.item);
        EXPECT_EQ(row.kind, r.kind) << r.row;
        EXPECT_EQ(row.recipeColumn, r.column) << r.row;
        EXPECT_EQ(int32(row.recipeLevel), r.level) << r.row;
        EXPECT_EQ(row.price, r.price) << r.row;
        EXPECT_EQ(&DevoveItemTable::FindRow(r.item), &row);
    }
    EXPECT_EQ(DevoveItemTable::FindRow(35).item, 0);
    EXPECT_EQ(DevoveItemTable::FindRow(0).item, 0);
}

TEST_F(DevoveItemTableTest, OwnershipAndSeenMarks) {
    EXPECT_TRUE(DevoveItemTable::IsOwnedByCurrentSave(70));  // starting casing
    EXPECT_FALSE(DevoveItemTable::IsOwnedByCurrentSave(72));
    EXPECT_FALSE(DevoveItemTable::IsOwnedByCurrentSave(12));
    DevoveItemTable::SetOwned(g_saveSlot, 72);
    EXPECT_EQ(g_saveSlot.rPlayerEquipmentCollected[0], 1u << 1);
    DevoveItemTable::SetOwned(g_saveSlot, 94);  // arcana share the tonic's group: bit 2
    EXPECT_EQ(g_saveSlot.rPlayerEquipmentCollected[4], 1u << 2);
    EXPECT_TRUE(DevoveItemTable::IsOwnedByCurrentSave(94));
    EXPECT_TRUE(DevoveItemTable::IsSeen(94));  // arcana are always seen
    EXPECT_TRUE(DevoveItemTable::IsSeen(70));
    EXPECT_FALSE(DevoveItemTable::IsSeen(72));
    EXPECT_FALSE(DevoveItemTable::IsSeen(35));
    EXPECT_TRUE(DevoveItemTable::HasUnseenOfKind(0));
    DevoveItemTable::MarkSeen(72);
    EXPECT_EQ(g_saveSlot.uEquipmentNotify, 1u << 1);
    EXPECT_FALSE(DevoveItemTable::HasUnseenOfKind(0));
    EXPECT_FALSE(DevoveItemTable::HasUnseenOfKind(4));
    EXPECT_FALSE(DevoveItemTable::HasUnseenOfKind(5));
    g_saveSlot.uPlayerPotion = 1;
    EXPECT_TRUE(DevoveItemTable::HasUnseenOfKind(5));
}

TEST_F(DevoveItemTableTest, NextAndPreviousOwnedWrap) {
    EXPECT_EQ(DevoveItemTable::GetNextOwned(0, 75), 70);  // only the starting casing
    EXPECT_EQ(DevoveItemTable::GetNextOwned(4, 0), 0);   // no arcana
    for (int32 item = 70; item <= 75; ++item) DevoveItemTable::SetOwned(g_saveSlot, item);
    EXPECT_EQ(DevoveItemTable::GetNextOwned(0, 75), 70);
    EXPECT_EQ(DevoveItemTable::GetNextOwned(0, 70), 72);
    EXPECT_EQ(DevoveItemTable::GetNextOwned(0, 0), 70);
    EXPECT_EQ(DevoveItemTable::GetPreviousOwned(0, 70), 75);
    EXPECT_EQ(DevoveItemTable::GetPreviousOwned(0, 72), 70);
    EXPECT_EQ(DevoveItemTable::GetNextOwned(0, 35), 0);  // not of the table
    DevoveItemTable::SetOwned(g_saveSlot, 96);
    EXPECT_EQ(DevoveItemTable::GetNextOwned(4, 96), 96);
    EXPECT_EQ(DevoveItemTable::GetPreviousOwned(4, 96), 96);
}

}  // namespace
