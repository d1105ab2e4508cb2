#include <gtest/gtest.h>

#include <cstring>

#include "core/tbHash.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/ZovaDefines.h"

namespace ZovaDefinesTests {

namespace {

class ZovaDefinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveSlot.Reset(false);
        g_saveSlot.uPlayerType = kPlayerType_Zova;
    }
    void TearDown() override {
        ZovaDefines::SetBattleBackgroundVariant(-1);
        g_saveSlot.Reset(false);
    }
};

uint64 Bit(int32 n) { return uint64(1) << n; }

}  // namespace

TEST_F(ZovaDefinesTest, AnAbilityIsActiveWhenOwnedAndSwitchedOn) {
    const struct {
        const char* name;
        int32 type;
        bool owned, on;
        bool active;
    } cases[] = {
        {"owned and on", 213, true, true, true},
        {"owned, off", 213, true, false, false},
        {"on without owning", 217, false, true, false},
        {"no gameplay screen: the save decides the hulls", 219, true, true, true},
        {"a type from data outside the range", 224, true, true, false},
        {"below the range", 212, true, true, false},
    };
    for (const auto& c : cases) {
        g_saveSlot.uPlayerUpgrades = c.owned ? ZovaDefines::GetAbilityMask(c.type) : 0;
        g_saveSlot.uPlayerUpgradesActive = c.on ? ZovaDefines::GetAbilityMask(c.type) : 0;
        ZovaDefines::SetBattleBackgroundVariant(2);
        EXPECT_EQ(ZovaDefines::IsAbilityActive(c.type), c.active) << c.name;
        if (c.owned && c.type >= 213 && c.type <= 223) {
            EXPECT_TRUE(ZovaDefines::IsAbilityOwned(c.type)) << c.name;
        }
    }
    g_saveSlot.uPlayerUpgrades = 0x1FF;
    EXPECT_TRUE(ZovaDefines::OwnsAllAbilities()) << "213 to 221; 222 and 223 are not asked";
    g_saveSlot.uPlayerUpgrades = 0x1FF & ~ZovaDefines::GetAbilityMask(220);
    EXPECT_FALSE(ZovaDefines::OwnsAbilities218To221());
}

TEST_F(ZovaDefinesTest, CrewRowsArePresentByTheirLevelOrByTheSave) {
    // Row 0 has no mask: present everywhere; row 5's threshold is 1.
    const struct {
        int32 row, level;
        bool met;
    } levels[] = {{0, 0, true},  {0, 3, true},   {5, 1, false}, {5, 2, true},
                  {15, 1, true}, {12, 2, false}, {12, 3, true}};
    for (const auto& c : levels) {
        EXPECT_EQ(ZovaDefines::IsConditionMetAt(c.row, c.level), c.met) << "row " << c.row << " level " << c.level;
    }
    // At level 0 the kind decides: progress, hub and encounter words.
    EXPECT_FALSE(ZovaDefines::IsConditionMetAt(6, 0));
    g_saveSlot.uProgressFlags = uint64(0x8) << 32;
    EXPECT_TRUE(ZovaDefines::IsConditionMetAt(6, 0)) << "a high-word progress mask";
    EXPECT_FALSE(ZovaDefines::IsConditionMetAt(3, 0));
    g_saveSlot.uHubFlags = 0x3;
    EXPECT_TRUE(ZovaDefines::IsConditionMetAt(3, 0)) << "a shared hub bit";
    g_saveSlot.uMapEncounterFlags = 0x1000;
    EXPECT_TRUE(ZovaDefines::IsConditionMetAt(7, 0));
    EXPECT_EQ(ZovaDefines::FindCrewByAnim(tbHash::HashString("NPCs/ghostDuelist.anb")), 9);
    EXPECT_EQ(ZovaDefines::FindCrewByAnim(tbHash::HashString("NPCs/nobody.anb")), -1);
    // The crowd's view of a row: its bundle, its fill order and its palettes.
    const ZovaDefines::ConditionRow painter = ZovaDefines::GetConditionRow(15);
    EXPECT_STREQ(painter.bundle, "NPCs/painter.anb");
    EXPECT_EQ(painter.condition, 5);
    EXPECT_EQ(painter.palettes[1], 738);
}

TEST_F(ZovaDefinesTest, MissingRecruitsInRowOrder) {
    EXPECT_EQ(ZovaDefines::CountRecruits(), 0);
    EXPECT_EQ(ZovaDefines::GetMissingRecruit(0), 8);
    EXPECT_EQ(ZovaDefines::GetMissingRecruit(6), 14);
    EXPECT_EQ(ZovaDefines::GetMissingRecruit(7), -1);
    const uint64 all = 0x400 | 0x200 | 0x1000000 | 0x2000000 | (uint64(0x10) << 32) | 0x100 | 0x800000;
    g_saveSlot.uProgressFlags = all;
    EXPECT_EQ(ZovaDefines::CountRecruits(), 7);
    EXPECT_EQ(ZovaDefines::GetMissingRecruit(0), -1);
    g_saveSlot.uProgressFlags = all & ~uint64(0x200);
    EXPECT_EQ(ZovaDefines::GetMissingRecruit(0), 9) << "only the ghost is absent";
    EXPECT_EQ(ZovaDefines::GetMissingRecruit(1), -1);
}

TEST_F(ZovaDefinesTest, TheNodeTableHoldsTheCampaignsRows) {
    const struct {
        int32 row, id, world;
        const char* name;
        uint64 mask;
        uint8 extra;
    } rows[] = {
        {0, GAMESTATE_MENU_LEVELMAP, -1, " ", 0, 0},
        {1, GAMESTATE_ZVK_AIRSHIP, -1, "airship", Bit(43), 0},
        {3, GAMESTATE_ZVK_WORLD1_PLAINS_1, 1, "w1_plains_1", Bit(0), 0},
        {6, 28, 1, "w1_ossuary_1", Bit(3), 1},
        {45, 68, 3, "w3_card_1", Bit(37), 0},
        {46, 67, 3, "w3_relic_1", Bit(36), 0},
        {56, 78, 4, "w4_card_1", Bit(42), 0},
    };
    for (const auto& r : rows) {
        const ZovaMapNodeRecord& node = ZovaDefines::kZovaMapNodes[r.row];
        EXPECT_EQ(node.gameState, r.id) << r.row;
        EXPECT_EQ(node.world, r.world) << r.row;
        EXPECT_STREQ(node.name, r.name) << r.row;
        EXPECT_EQ(node.progressMask, r.mask) << r.row;
        EXPECT_EQ(node.secretExit, r.extra) << r.row;
    }
    EXPECT_EQ(ZovaDefines::kZovaMapEncounters[10].encounterBit, 0x80u);
}

TEST_F(ZovaDefinesTest, MapCompletionOfOneWorldAndTheGoalCounts) {
    EXPECT_FLOAT_EQ(ZovaDefines::GetMapCompletion(2), 0.0f);
    // World 2: eleven stages (five with a second goal), three heirlooms, two screen events and
    // three encounters; its card table does not count.
    const int32 total = 11 + 5 + 3 + 2 + 3;
    g_saveSlot.uProgressFlags = Bit(12);  // "w2_blastworks_1" cleared without its secret
    EXPECT_FLOAT_EQ(ZovaDefines::GetMapCompletion(2), 1.0f / f32(total));
    g_saveSlot.uProgressSecretFlags = Bit(12);
    g_saveSlot.uMapEncounterFlags = 0x4000 | (1u << 22);  // an encounter and a screen event of world 2
    EXPECT_FLOAT_EQ(ZovaDefines::GetMapCompletion(2), 4.0f / f32(total));
    EXPECT_FLOAT_EQ(ZovaDefines::GetMapCompletion(1), 0.0f) << "world 2's flags count nowhere else";
    // The goals: screen events but the third of world 3 are left out, as are homes and cards.
    const int32 goals = ZovaDefines::CountMapGoals();
    EXPECT_EQ(goals, 32 + 11 + 7 + 1 + 2) << "stages, their secrets, heirlooms, one event, the rose and the shop";
    g_saveSlot.uMapEncounterFlags = 1u << 27;
    g_saveSlot.uProgressFlags = Bit(12);
    g_saveSlot.uProgressSecretFlags = Bit(12);
    EXPECT_EQ(ZovaDefines::CountCompletedMapGoals(), 3);
}

TEST_F(ZovaDefinesTest, TheMapIsCompleteOnlyWithEveryCountedNode) {
    EXPECT_FALSE(ZovaDefines::IsMapComplete());
    uint64 progress = 0, secret = 0;
    uint32 encounters = 0;
    for (const ZovaMapNodeRecord& node : ZovaDefines::kZovaMapNodes) {
        if (node.stageFlag == 1) {
            progress |= node.progressMask;
            if (node.secretExit) secret |= node.progressMask;
        } else {
            encounters |= uint32(node.progressMask);
        }
    }
    for (const ZovaMapEncounterRecord& e : ZovaDefines::kZovaMapEncounters) encounters |= e.encounterBit;
    g_saveSlot.uProgressFlags = progress & ~Bit(0);  // the first plains stage is left out
    g_saveSlot.uProgressSecretFlags = secret;
    g_saveSlot.uMapEncounterFlags = encounters & ~(1u << 26);  // so is "w3_screen_2"
    EXPECT_TRUE(ZovaDefines::IsMapComplete());
    g_saveSlot.uProgressSecretFlags = secret & ~Bit(3);
    EXPECT_FALSE(ZovaDefines::IsMapComplete()) << "an extra goal missing";
}

}  // namespace ZovaDefinesTests
