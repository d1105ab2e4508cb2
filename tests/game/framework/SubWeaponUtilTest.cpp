#include <gtest/gtest.h>

#include <cstring>

#include "framework/ItemDefines.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "system/tbAchievements.h"

namespace SubWeaponUtilTests {

namespace {

int g_unlocks = 0;
int g_lastUnlock = -1;

class SubWeaponUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(static_cast<void*>(&g_saveSlot), 0, sizeof(g_saveSlot));
        g_sessionManager.ClearFlags();
        g_unlocks = 0;
        g_lastUnlock = -1;
        tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr,
                                                    [](int32 index, const tbAchievements::Record*, float) {
                                                        ++g_unlocks;
                                                        g_lastUnlock = index;
                                                    });
    }
    void TearDown() override {
        tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
        g_sessionManager.ClearFlags();
    }
};

TEST_F(SubWeaponUtilTest, TableRowsAndTheirItems) {
    const struct {
        int32 slot, item, cost, mask, price, upgrade;
    } rows[] = {
        {0, 0, 0, 0, 0, 0},        {1, 35, 4, 2, 2000, 0},     {7, 41, 20, 256, 5000, 0},   {11, 45, 0, 0, 0, 0},
        {13, 149, 10, 0, 5, 4000}, {22, 158, 40, 8, 10, 4000}, {24, 160, 6, 0, 3500, 4000}, {25, 197, 4, 0, 9, 4000},
        {34, 194, 20, 0, 9, 4000}, {36, 201, 0, 0, 0, 0},
    };
    for (const auto& r : rows) {
        const SubWeaponDefinition& d = SubWeaponUtil::GetSubWeapon(r.slot);
        EXPECT_EQ(d.itemType, r.item) << r.slot;
        EXPECT_EQ(d.magicCost, r.cost) << r.slot;
        EXPECT_EQ(d.progressFlagMask, r.mask) << r.slot;
        EXPECT_EQ(d.shopPrice, r.price) << r.slot;
        EXPECT_EQ(SubWeaponUtil::GetSubWeaponUpgradePrice(r.slot), r.upgrade) << r.slot;
    }
    // Every row's item maps back to its own slot.
    for (int32 slot = 1; slot < SubWeaponUtil::kSubWeaponCount; ++slot) {
        const int32 item = SubWeaponUtil::GetSubWeaponItemType(slot);
        if (item == 46 || item == 201) continue;  // the second chalice and decree share names, not types
        EXPECT_EQ(SubWeaponUtil::GetSubWeaponIndex(item), slot) << slot;
    }
    for (int32 slot : {-1, 37, 38, 64}) {
        EXPECT_EQ(SubWeaponUtil::GetSubWeaponItemType(slot), 0) << slot;
        EXPECT_EQ(&SubWeaponUtil::GetSubWeaponItemData(slot), &ItemDefines::Get(0)) << slot;
    }
    EXPECT_STREQ(SubWeaponUtil::GetSubWeaponItemData(28).name, "duelingGlove");
}

TEST_F(SubWeaponUtilTest, ItemTypeToSlot) {
    const struct {
        int32 item, slot;
    } cases[] = {
        {35, 1},
        {46, 12},
        {149, 13},
        {160, 24},
        {197, 25},
        {194, 34},
        {200, 35},
        {201, 36},
        {0, 0},
        {48, 0},
        {300, 0},
        {-5, 0},
        // The special pickup has no slot: the slot after the chalices is the first curio's.
        {47, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SubWeaponUtil::GetSubWeaponIndex(c.item), c.slot) << c.item;
}

TEST_F(SubWeaponUtilTest, ChaliceAndDecreeContents) {
    g_saveSlot.rChaliceContents[0] = 2;
    g_saveSlot.rChaliceContents[1] = 3;
    EXPECT_EQ(SubWeaponUtil::GetChaliceItemType(11), 50);
    EXPECT_EQ(SubWeaponUtil::GetChaliceItemType(12), 51);
    EXPECT_EQ(SubWeaponUtil::GetChaliceItemType(35), 0);
    EXPECT_EQ(SubWeaponUtil::GetDecreeItemType(35), 204);
    EXPECT_EQ(SubWeaponUtil::GetDecreeItemType(36), 205);
    EXPECT_EQ(SubWeaponUtil::GetDecreeItemType(11), 0);
}

TEST_F(SubWeaponUtilTest, MagicCostsUnderTheModifiers) {
    const struct {
        int32 slot;
        std::initializer_list<int32> flags;
        bool apply;
        int32 cost;
    } cases[] = {
        {22, {}, false, 40},
        {22, {}, true, 40},
        {22, {76}, true, 20},
        {28, {76}, true, 1},
        {28, {77}, true, 4},
        {22, {75}, true, 0},
        {38, {75}, true, 0},
        {11, {}, true, 0},
        {37, {}, true, 0},
        {38, {}, true, 1},
        {38, {77}, true, 2},
        {11, {76}, true, 0},
        {22, {75}, false, 40},
        // Free relic flags, one per relic of each hero.
        {1, {6}, true, 0},
        {13, {6}, true, 0},
        {32, {6}, true, 0},
        {23, {238}, true, 0},
        {24, {239}, true, 0},
        {25, {13}, true, 0},
        {33, {14}, true, 0},
        {2, {6}, true, 8},
        // The half cost comes first; a free flag still wins over it.
        {7, {76, 12}, true, 0},
        {7, {76, 77}, true, 10},
    };
    for (const auto& c : cases) {
        g_sessionManager.ClearFlags();
        for (int32 flag : c.flags) g_sessionManager.SetFlag(flag, true);
        EXPECT_EQ(int32(SubWeaponUtil::GetSubWeaponMagicCost(0, c.slot, c.apply)), c.cost) << c.slot;
    }
}

TEST_F(SubWeaponUtilTest, KingGoldCost) {
    const struct {
        uint32 type, complete, armor, magic;
        int32 cost, gold;
    } cases[] = {
        {3, 1, 3, 2, 8, 330},
        {3, 1, 0, 2, 8, 450},
        {3, 0, 3, 2, 8, 8},
        {0, 1, 3, 2, 8, 8},
        {3, 2, 0, 7, 4, 100},
        // More magic upgrades than the king has add nothing.
        {3, 1, 0, 9, 4, 100},
        {3, 1, 3, 0xFFFFFFFFu, 4, 40},
    };
    for (const auto& c : cases) {
        g_saveSlot.uPlayerType = c.type;
        g_saveSlot.uGameCompleteCount = c.complete;
        g_saveSlot.uPlayerArmor = c.armor;
        g_saveSlot.uPlayerMagicUpgrade = c.magic;
        EXPECT_EQ(SubWeaponUtil::GetZovaGoldCost(c.cost), c.gold) << c.armor << " " << c.magic;
    }
}

TEST_F(SubWeaponUtilTest, KillMarksUnlockTheFeatOnce) {
    g_saveSlot.uSubweaponTypeKill = 0x3FEu & ~(1u << 10);  // relics 1 to 9
    SubWeaponUtil::MarkSubWeaponKill(11);                  // a chalice is not needed
    EXPECT_EQ(g_unlocks, 0);
    SubWeaponUtil::MarkSubWeaponKill(10);
    EXPECT_EQ(g_unlocks, 1);
    EXPECT_EQ(g_lastUnlock, SubWeaponUtil::kAchievement_KilledWithAllRelics);
    SubWeaponUtil::MarkSubWeaponKill(10);  // already set: nothing changes
    SubWeaponUtil::MarkSubWeaponKill(3);
    EXPECT_EQ(g_unlocks, 1);
}

TEST_F(SubWeaponUtilTest, SlotsPastTheKillWordMarkNothing) {
    for (int32 slot : {32, 33, 34, 35, 36, 38, -1}) SubWeaponUtil::MarkSubWeaponKill(slot);
    EXPECT_EQ(g_saveSlot.uSubweaponTypeKill, 0u);
    // Relics 2 to 10 held: the king's slot 33 would have set bit 1, the fire wand's.
    g_saveSlot.uSubweaponTypeKill = 0x7FCu;
    SubWeaponUtil::MarkSubWeaponKill(33);
    EXPECT_EQ(g_unlocks, 0);
    SubWeaponUtil::MarkSubWeaponKill(31);
    EXPECT_EQ(g_saveSlot.uSubweaponTypeKill, 0x7FCu | (1u << 31));
}

TEST_F(SubWeaponUtilTest, CollectionTests) {
    const uint64 relics = 0x1FFEull;          // bits 1 to 12
    const uint64 curios = 0xFFEull << 12;     // bits 13 to 23
    const uint64 heirlooms = 0x1FFull << 25;  // bits 25 to 33
    EXPECT_TRUE(SubWeaponUtil::HasAllGorvinRuzezeRelics(relics));
    EXPECT_FALSE(SubWeaponUtil::HasAllGorvinRuzezeRelics(relics & ~(1ull << 12)));
    EXPECT_TRUE(SubWeaponUtil::HasAllDaveravEruzarCurios(curios));
    EXPECT_FALSE(SubWeaponUtil::HasAllDaveravEruzarCurios(curios & ~(1ull << 13)));
    EXPECT_TRUE(SubWeaponUtil::HasAllDoroDoduzuHeirlooms(heirlooms));
    EXPECT_FALSE(SubWeaponUtil::HasAllDoroDoduzuHeirlooms(heirlooms & ~(1ull << 33)));
    EXPECT_TRUE(SubWeaponUtil::HasKilledWithAllRelics(0x7FEull));
    EXPECT_FALSE(SubWeaponUtil::HasKilledWithAllRelics(0x7FCull));

    EXPECT_FALSE(SubWeaponUtil::HasAllDaveravEruzarCuriosUpgraded(curios));
    for (int32 slot = 13; slot <= 23; ++slot) g_saveSlot.rSubWeaponUpgradeLevel[slot] = 1;
    EXPECT_TRUE(SubWeaponUtil::HasAllDaveravEruzarCuriosUpgraded(curios));
    g_saveSlot.rSubWeaponUpgradeLevel[17] = 0;
    EXPECT_FALSE(SubWeaponUtil::HasAllDaveravEruzarCuriosUpgraded(curios));
}

TEST_F(SubWeaponUtilTest, SaveCounterOfASlot) {
    g_saveSlot.rSubWeaponUpgradeLevel[13] = 2;
    g_saveSlot.rSubWeaponUpgradeLevel[24] = 0;
    g_saveSlot.rSubWeaponUpgradeLevel[36] = 5;
    EXPECT_EQ(GetSaveCounter(g_saveSlot, 13), 2u);
    EXPECT_EQ(GetSaveCounter(g_saveSlot, 24), 1u);
    EXPECT_EQ(GetSaveCounter(g_saveSlot, 36), 5u);
    EXPECT_EQ(GetSaveCounter(g_saveSlot, 37), 0u);
    EXPECT_EQ(GetSaveCounter(g_saveSlot, -1), 0u);
    g_saveSlot.UpgradeRelic(13);
    g_saveSlot.UpgradeRelic(14);
    g_saveSlot.UpgradeRelic(14);
    g_saveSlot.UpgradeRelic(40);
    EXPECT_EQ(g_saveSlot.rSubWeaponUpgradeLevel[13], 2u);
    EXPECT_EQ(g_saveSlot.rSubWeaponUpgradeLevel[14], 1u);
}

}  // namespace

}  // namespace SubWeaponUtilTests
