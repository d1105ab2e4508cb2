#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "data/tbStringTable.h"
#include "framework/CardData.h"
#include "framework/GearItems.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/StageItemTotals.h"
#include "framework/ZovaDefines.h"
#include "tbStringTableWriter.h"
#include "tbTempFolder.h"
#include "text/tbTextComponent.h"

namespace GearItemsTests {

namespace {

class GearItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(static_cast<void*>(&g_saveSlot), 0, sizeof(g_saveSlot));
        g_sessionManager.GetPlayerRecord(0).m_heroState = 0;
    }
    void TearDown() override { g_sessionManager.GetPlayerRecord(0).m_heroState = 0; }

    /// A menu table whose texts echo their key and the arguments they take.
    void LoadEchoTable(tbTempFolder& folder) {
        ::mkdir(folder.File("loctext").c_str(), 0755);
        const std::pair<const char*, const char*> rows[] = {
            {"gear_health_name", "HEALTH"},
            {"gear_health_desc", "health %i/%i"},
            {"gear_dvk_upgrade_name", "DVK UPGRADES"},
            {"gear_dvk_upgrade_desc", "dvk %i %i %i"},
            {"gear_zvk_upgrade_desc", "zvk %i %i"},
            {"gear_ddvk_will_desc", "will %i %i"},
            {"gear_ddvk_darkness_desc", "dark %i %i"},
            {"gear_songscroll_desc", "scrolls %i/%i +%i"},
            {"gear_dvk_songscroll_desc", "dvk scrolls %i/%i +%i"},
            {"gear_mealticket_desc", "tickets %i"},
            {"gear_ddvk_locket_desc", "locket %i/%i"},
            {"gear_dvk_coin_desc", "coins %i/%i here %i/%i"},
            {"gear_ddvk_skull_desc", "skulls %i/%i here %i/%i"},
            {"armor_normal_name", "PLAIN ARMOUR"},
            {"armor_normal_desc", "plain"},
            {"armor_zvk_magic_desc_ngplus", "again"},
            {"gear_magic_desc", "magic %s"},  // a broken text: shown as it stands
            {"gear_magic_name", "MAGIC"},
            {"gear_ddvk_will_name", "WILL"},
            {"gear_ddvk_darkness_name", "DARK"},
            {"gear_songscroll_name", "SCROLLS"},
            {"gear_dvk_songscroll_name", "DVK SCROLLS"},
            {"gear_mealticket_name", "TICKETS"},
            {"gear_ddvk_locket_name", "LOCKET"},
            {"gear_zvk_upgrade_name", "ZVK UPGRADES"},
            {"armor_zvk_magic_name", "MAGIC ARMOUR"},
            {"armor_zvk_magic_desc", "magic armour"},
        };
        tbStringTableWriter master({"Key"});
        tbStringTableWriter english({"Text"});
        for (const auto& row : rows) {
            master.AddRow(row.first, {row.first}, nullptr);
            english.AddRow(row.first, {row.second}, nullptr);
        }
        folder.WriteFile("loctext/menus.stm", master.BuildTable());
        folder.WriteFile("loctext/menus_eng.stl", english.BuildSegment());
        m_strings.Load("loctext/menus.stb", 0);
    }

    std::string Describe(int32 item) {
        m_title.SetText("old title");
        m_description.SetText("old description");
        SetItemTexts(item, &m_title, &m_description, m_strings);
        return std::string(m_title.GetText()) + " | " + m_description.GetText();
    }

    tbStringTable m_strings;
    tbTextComponent m_title;
    tbTextComponent m_description;
};

TEST_F(GearItemsTest, GearRowPerCampaign) {
    struct Case {
        uint32 hero;
        void (*setup)(SaveData&);
        int32 items[kGearSlotCount];
    };
    const Case cases[] = {
        {0, [](SaveData&) {}, {20, 12, 0, 0, 0, 0}},
        {0,
         [](SaveData& s) {
             s.uPlayerArmor = 4;
             s.uPlayerHealthUpgrade = 1;
             s.uPlayerMagicUpgrade = 2;
             s.uSongScrollsCollected = 1ull << 20;
             s.uMealTicketCollected = 1;
         },
         {20, 15, 10, 11, 31, 32}},
        // Turned-in scrolls and tickets keep their slots.
        {0,
         [](SaveData& s) {
             s.uSongScrollsCollected = s.uSongScrollsTurnedIn = 1ull << 20;
             s.uMealTicketCollected = s.uMealTicketTurnedIn = 1;
         },
         {20, 12, 0, 0, 31, 32}},
        // The chalices alone give the alchemist no relic trade.
        {1, [](SaveData& s) { s.uSubWeaponCollected = (1ull << 11); }, {0, 25, 0, 45, 0, 0}},
        {1,
         [](SaveData& s) {
             s.uSubWeaponCollected = (1ull << 3) | (1ull << 12);
             s.uPlayerMagicUpgrade = 1;
             s.uPlayerArmor = 5;
             s.rStageCollectables[2] = 1;
         },
         {33, 29, 10, 69, 0, 61}},
        {2,
         [](SaveData& s) {
             s.uPlayerHealthUpgrade = 1;
             s.uPlayerMagicUpgrade = 1;
             s.uPlayerUpgrades = 1;
             s.uPlayerArmor = 7;
             s.rStageCollectables[0] = 4;
         },
         {148, 167, 145, 146, 147, 137}},
        {2, [](SaveData& s) { s.uPlayerMagicUpgrade = 1; }, {148, 161, 0, 146, 0, 0}},
        {3,
         [](SaveData& s) {
             s.uPlayerMagicUpgrade = 1;
             s.uPlayerUpgrades = (1u << 4) | (1u << 6);
             s.uPlayerArmor = 2;
             s.rRirozudoFlags[0] = 8;
         },
         {206, 208, 185, 217, 227, 184}},
        {3, [](SaveData&) {}, {206, 207, 0, 0, 0, 0}},
        {7, [](SaveData&) {}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::memset(static_cast<void*>(&g_saveSlot), 0, sizeof(g_saveSlot));
        g_saveSlot.uPlayerType = c.hero;
        c.setup(g_saveSlot);
        for (int32 slot = 0; slot < kGearSlotCount; ++slot) {
            EXPECT_EQ(GetGearItem(slot), c.items[slot]) << "hero " << c.hero << " slot " << slot;
        }
    }
    g_saveSlot.uPlayerType = 2;
    g_sessionManager.GetPlayerRecord(0).m_heroState = 2;
    EXPECT_EQ(GetGearItem(0), 36);
    EXPECT_EQ(GetGearItem(-1), 0);
    EXPECT_EQ(GetGearItem(6), 0);
}

TEST_F(GearItemsTest, ItemTextsFormatTheirCounts) {
    tbTempFolder folder;
    LoadEchoTable(folder);
    ASSERT_TRUE(m_strings.IsLoaded());
    g_saveSlot.uPlayerType = 2;
    g_saveSlot.uPlayerHealthUpgrade = 1;
    g_saveSlot.uPlayerMagicUpgrade = 3;
    EXPECT_EQ(Describe(145), "WILL | will 1 5");
    EXPECT_EQ(Describe(146), "DARK | dark 3 100");
    EXPECT_EQ(Describe(10), "HEALTH | health 1/6");
    g_saveSlot.uPlayerType = 1;
    EXPECT_EQ(Describe(185), "DVK UPGRADES | dvk 1 3 5");
    g_saveSlot.uMealsToServe = 1;
    EXPECT_EQ(Describe(10), "DVK UPGRADES | dvk 1 3 10");
    g_saveSlot.uSongScrollsCollected = 0x7ull << 20;
    g_saveSlot.uSongScrollsTurnedIn = 0x1ull << 20;
    EXPECT_EQ(Describe(31), "DVK SCROLLS | dvk scrolls 1/41 +2");
    g_saveSlot.uPlayerType = 0;
    EXPECT_EQ(Describe(31), "SCROLLS | scrolls 1/46 +2");
    g_saveSlot.uMealTicketCollected = 0x7;
    g_saveSlot.uMealTicketTurnedIn = 0x1;
    EXPECT_EQ(Describe(32), "TICKETS | tickets 2");
    g_saveSlot.uMealTicketTurnedIn = 0xF;
    EXPECT_EQ(Describe(32), "TICKETS | tickets 0");
    g_saveSlot.uProgressFlags = 0x1FEull;  // bits 1 to 8; bit 7 is no locket piece
    EXPECT_EQ(Describe(148), "LOCKET | locket 7/8");
    g_sessionManager.GetPlayerRecord(0).m_heroState = 1;
    EXPECT_EQ(Describe(36), "LOCKET | locket 8/8");
    g_saveSlot.uPlayerType = 3;
    EXPECT_EQ(Describe(10), "ZVK UPGRADES | zvk 1 3");
    EXPECT_EQ(Describe(209), "MAGIC ARMOUR | magic armour");
    g_saveSlot.uGameCompleteCount = 1;
    EXPECT_EQ(Describe(209), "MAGIC ARMOUR | again");
    EXPECT_EQ(Describe(12), "PLAIN ARMOUR | plain");
    // A text whose conversions do not fit its arguments is shown unformatted.
    EXPECT_EQ(Describe(11), "MAGIC | magic %s");
    // Item 227 leaves both texts as they were.
    EXPECT_EQ(Describe(227), "old title | old description");
}

TEST_F(GearItemsTest, PlainRowsWriteOnlyTheTextsGiven) {
    tbTempFolder folder;
    LoadEchoTable(folder);
    m_description.SetText("kept");
    SetItemTexts(12, &m_title, nullptr, m_strings);
    EXPECT_STREQ(m_title.GetText(), "PLAIN ARMOUR");
    SetItemTexts(12, nullptr, &m_description, m_strings);
    EXPECT_STREQ(m_description.GetText(), "plain");
    SetItemTexts(145, nullptr, nullptr, m_strings);  // a counted row without texts: nothing to write
}

TEST_F(GearItemsTest, StageCollectables) {
    g_saveSlot.rStageCollectables[3] = 0xC0000007u;  // bits past 29 are no collectables
    EXPECT_EQ(g_saveSlot.CountStageCollectablesIn(3), 3u);
    EXPECT_EQ(g_saveSlot.CountStageCollectablesIn(44), 0u);
    EXPECT_EQ(g_saveSlot.CountStageCollectablesIn(45), 0u);
    EXPECT_EQ(g_saveSlot.CountStageCollectablesIn(-1), 0u);
    EXPECT_TRUE(g_saveSlot.HasAnyStageCollectable());
    g_saveSlot.rStageCollectables[3] = 0xC0000000u;
    EXPECT_FALSE(g_saveSlot.HasAnyStageCollectable());
    g_saveSlot.rRirozudoFlags[0] = 8;
    EXPECT_FALSE(g_saveSlot.HasAnyStageCollectable());
    g_saveSlot.uPlayerType = 3;
    EXPECT_TRUE(g_saveSlot.HasAnyStageCollectable());
    EXPECT_FALSE(g_saveSlot.HasChalice());
    g_saveSlot.uSubWeaponCollected = 1ull << 12;
    EXPECT_TRUE(g_saveSlot.HasChalice());
    EXPECT_EQ(g_saveSlot.GetMaxPotions(), 10u);
    g_saveSlot.uPlayerType = 1;
    EXPECT_EQ(g_saveSlot.GetMaxPotions(), 5u);
    g_saveSlot.uSongScrollsCollected = (1ull << 46) | (1ull << 47) | 1;
    g_saveSlot.uSongScrollsTurnedIn = 1ull << 46;
    EXPECT_EQ(g_saveSlot.CountSongScrollsCollected(), 2u);
    EXPECT_EQ(g_saveSlot.CountSongScrollsTurnedIn(), 1u);
    EXPECT_EQ(SaveData::GetStageIndex(0), -1);
    EXPECT_EQ(SaveData::GetStageIndex(1ull << 24), 24);
    EXPECT_EQ(SaveData::GetStageIndex(1ull << 25), -1);
    EXPECT_EQ(SaveData::GetStageIndex((1ull << 24) | 4), -1);
    g_saveSlot.uPlayerType = 3;
    EXPECT_EQ(SaveData::GetStageIndex(1ull << 40), 40);
    EXPECT_EQ(SaveData::GetStageIndex((1ull << 24) | 4), 2);
}

TEST_F(GearItemsTest, StageTotals) {
    const struct {
        int32 state, coins, skulls;
    } cases[] = {
        {13, 30, 10}, {21, 30, 10}, {22, 30, 5},  {23, 30, 0},  {24, 0, 2}, {115, 4, 0},
        {117, 0, 3},  {118, 6, 0},  {120, 20, 0}, {133, 20, 0}, {12, 0, 0}, {-1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetStageDevoveCoinTotal(c.state), c.coins) << c.state;
        EXPECT_EQ(GetStageSkullTotal(c.state), c.skulls) << c.state;
    }
    const struct { int32 state, coins; } zova[] = {{36, 5}, {78, 5}, {79, 18}, {114, 18}, {80, 1}, {33, 0}, {113, 0}};
    for (const auto& c : zova) EXPECT_EQ(GetStageZovaCoinTotal(c.state), c.coins) << c.state;
    const struct {
        uint64 mask;
        int32 index;
    } bits[] = {{0, 64}, {1ull << 32, 32}, {6, 1}, {1ull << 63, 63}, {1, 0}};
    for (const auto& c : bits) EXPECT_EQ(LowestSetBitIndex(c.mask), c.index);
}

TEST_F(GearItemsTest, SongScrollStages) {
    using StageItemTotals::GetSongScrollStage;
    int perStage[200] = {};
    for (int32 bit = 0; bit < StageItemTotals::kSongScrollBitCount; ++bit) {
        const int32 stage = GetSongScrollStage(bit, 0);
        if (stage >= 0) ++perStage[stage];
    }
    EXPECT_EQ(perStage[24], 5);
    EXPECT_EQ(perStage[115], 4);
    EXPECT_EQ(perStage[120], 2);
    EXPECT_EQ(perStage[19], 3);
    for (int32 bit : {0, 1, 5, 13, 47, -1}) EXPECT_EQ(GetSongScrollStage(bit, 0), -1) << bit;
    EXPECT_EQ(GetSongScrollStage(12, 1), 120);
    EXPECT_EQ(GetSongScrollStage(12, 0), 115);
}

TEST_F(GearItemsTest, KingAbilitiesAndCards) {
    EXPECT_EQ(ZovaDefines::GetAbilityMask(213), 1u);
    EXPECT_EQ(ZovaDefines::GetAbilityMask(223), 1u << 10);
    EXPECT_EQ(ZovaDefines::GetAbilityMask(212), 0u);
    g_saveSlot.uPlayerType = 3;
    g_saveSlot.uPlayerUpgrades = 1u << 7;  // item 220
    EXPECT_TRUE(ZovaDefines::IsAbilityOwned(220));
    EXPECT_FALSE(ZovaDefines::IsAbilityActive(220));
    g_saveSlot.uPlayerUpgradesActive = 1u << 7;
    EXPECT_TRUE(ZovaDefines::IsAbilityActive(220));
    g_saveSlot.uPlayerType = 0;
    EXPECT_FALSE(ZovaDefines::IsAbilityActive(220));
    const struct {
        int32 item, price;
    } prices[] = {{213, 2800}, {214, 3000}, {215, 2200}, {216, 0}, {218, 10000}, {220, 20000}, {223, 99999}, {5, 0}};
    for (const auto& c : prices) EXPECT_EQ(ZovaDefines::GetAbilityPrice(c.item), c.price) << c.item;
    g_saveSlot.rCardsCollected[0] = 1;
    g_saveSlot.rCardsCollected[4] = -1;
    g_saveSlot.rCardsCollected[149] = 99;
    EXPECT_EQ(CardData::CountCollected(g_saveSlot), 3u);
}

}  // namespace

}  // namespace GearItemsTests
