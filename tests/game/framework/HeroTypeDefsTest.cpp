// The hero table: four records by hero type, the first answering for any other type, the item
// slots, campaign items and counts, start health, palettes, the alchemist's loadout and the demo
// loadouts.
#include <gtest/gtest.h>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/DevoveItemTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/HeroTypeHooks.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "math/tbRandom.h"

namespace HeroTypeDefsTests {

namespace {

/// The alchemy items a test owns, standing in for the alchemist's item table.

class HeroTypeDefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveSlot = SaveData();
        g_sessionManager.Reset();
        g_sessionManager.SetFlagsActive(true);
        HeroTypeHooks::Get() = HeroTypeHooks();
    }
    void TearDown() override {
        HeroTypeHooks::Get() = HeroTypeHooks();
        g_sessionManager.ClearFlags();
        g_saveSlot = SaveData();
    }
};

TEST_F(HeroTypeDefsTest, RecordsByHeroType) {
    struct Case {
        uint32 type;
        const char* name;
        uint32 light;
        int32 palette, dialogue;
        uint8 variant;
        uint32 campaignBit;
    } const cases[] = {
        {0, "Gorvin Ruzeze", 0xfffcc038u, 0, 0, 1, 1},    {1, "Ridizo Zedove", 0xff00b800u, 236, 3, 2, 2},
        {2, "Daverav Eruzar", 0xff78f8dcu, 391, 4, 3, 4}, {3, "Doro Doduzu", 0xff00b8fcu, 414, 5, 4, 8},
        {7, "Gorvin Ruzeze", 0xfffcc038u, 0, 0, 1, 1},    {0x103, "Doro Doduzu", 0xff00b8fcu, 414, 5, 4, 8},
    };
    for (const Case& c : cases) {
        const HeroTypeDef& d = HeroTypeDefs::GetHeroDef(c.type);
        EXPECT_STREQ(d.m_name, c.name) << c.type;
        EXPECT_EQ(d.m_lightColor, c.light) << c.type;
        EXPECT_EQ(d.m_basePalette, c.palette) << c.type;
        EXPECT_EQ(d.m_dialogueSet, c.dialogue) << c.type;
        EXPECT_EQ(d.m_levelVariant, c.variant) << c.type;
        EXPECT_EQ(d.m_campaignBit, c.campaignBit) << c.type;
        EXPECT_STREQ(HeroTypeDefs::GetHudAnim(c.type), "HUD/HUD.anb");
        EXPECT_STREQ(HeroTypeDefs::GetMoneyIcon(c.type), "profileMoney");
    }
    EXPECT_STREQ(HeroTypeDefs::GetCoinIcon(2), "devedidSkull");
    EXPECT_STREQ(HeroTypeDefs::GetMapMarkerAnim(3), "menus/zvkMapMarker.anb");
    EXPECT_STREQ(HeroTypeDefs::GetBottomScreenAnim(1), "menus/bottomScreenDevove.anb");
    EXPECT_STREQ(HeroTypeDefs::GetHeroDef(0).m_characterIcon, "player/gkCharacterSelectionIcon.anb");
    EXPECT_STREQ(HeroTypeDefs::GetHeroDef(2).m_moneyBagAnim, "objects/dBagsDevedid.anb");
}

TEST_F(HeroTypeDefsTest, ItemSlots) {
    // Every item of entries 1 to 45 finds its entry, the first of two entries for item 45.
    const int32 items[] = {105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120,
                           121, 122, 123, 124, 125, 126, 127, 128, 35,  130, 36,  43,  95,  45,  46,  44,
                           38,  132, 37,  131, 40,  129, 39,  97,  135, 42,  133, 134, 41,  136};
    for (int32 i = 0; i < HeroTypeDefs::kItemSlotCount; ++i) {
        EXPECT_EQ(HeroTypeDefs::GetItemSlotType(uint32(i)), items[i]) << i;
        if (i > 0 && i != 30) {
            EXPECT_EQ(HeroTypeDefs::FindItemSlot(items[i]), i) << i;
        }
        EXPECT_EQ(HeroTypeDefs::GetItemSlot(uint32(i)).m_heroType, i == 0 ? -1 : 0) << i;
    }
    EXPECT_STREQ(HeroTypeDefs::GetItemSlot(26).m_key, "Waver Brooch");
    EXPECT_EQ(HeroTypeDefs::GetItemSlot(12).m_kind, 4);
    EXPECT_EQ(HeroTypeDefs::GetItemSlotType(46), HeroTypeDefs::kEmptyItemType);
    EXPECT_EQ(HeroTypeDefs::FindItemSlot(105), 0);
    EXPECT_EQ(HeroTypeDefs::FindItemSlot(999), 0);
    EXPECT_EQ(HeroTypeDefs::FindItemSlot(45), 29) << "the first of two entries";
}

TEST_F(HeroTypeDefsTest, CampaignItemsAndCounts) {
    struct Case {
        uint32 type, armor;
        int32 armorItem, weaponItem, armorTotal, upgradeTotal;
    } const cases[] = {
        {0, 0, 12, 20, 6, 3},  {0, 1, 12, 20, 6, 3},    {0, 4, 15, 20, 6, 3}, {1, 2, 26, 24, 6, 1},
        {2, 3, 163, 20, 7, 1}, {3, 5, 211, 206, 6, 10}, {4, 5, 12, 20, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeroTypeDefs::GetArmorItemType(c.type, c.armor), c.armorItem) << c.type << " " << c.armor;
        EXPECT_EQ(HeroTypeDefs::GetWeaponItemType(c.type), c.weaponItem) << c.type;
        EXPECT_EQ(HeroTypeDefs::GetArmorTotal(c.type), c.armorTotal) << c.type;
        EXPECT_EQ(HeroTypeDefs::GetUpgradeTotal(c.type), c.upgradeTotal) << c.type;
    }
    EXPECT_EQ(HeroTypeDefs::GetUpgradeBit(21), 1u);
    EXPECT_EQ(HeroTypeDefs::GetUpgradeBit(23), 4u);
    EXPECT_EQ(HeroTypeDefs::GetUpgradeBit(24), 0u);
    EXPECT_FALSE(HeroTypeDefs::HasArmorPalette(2, 7));
    EXPECT_TRUE(HeroTypeDefs::HasArmorPalette(2, 6));
    EXPECT_TRUE(HeroTypeDefs::HasArmorPalette(0, 7));

    EXPECT_TRUE(HeroTypeDefs::HasAllArmor(1, 0x1F));
    EXPECT_FALSE(HeroTypeDefs::HasAllArmor(0, 0x1F));
    EXPECT_TRUE(HeroTypeDefs::HasAllArmor(3, 0x3F));
    EXPECT_TRUE(HeroTypeDefs::HasAllArmor(9, 0));
    EXPECT_EQ(HeroTypeDefs::CountArmor(0, 0xFF), 6);
    EXPECT_EQ(HeroTypeDefs::CountArmor(2, 0xFF), 7);
    EXPECT_EQ(HeroTypeDefs::CountArmor(5, 0xFF), 0);

    EXPECT_TRUE(HeroTypeDefs::HasAllUpgrades(0, 7));
    EXPECT_FALSE(HeroTypeDefs::HasAllUpgrades(0, 3));
    EXPECT_EQ(HeroTypeDefs::CountUpgrades(0, 5), 2);
    EXPECT_EQ(HeroTypeDefs::CountUpgrades(2, 1), 1);
    EXPECT_FALSE(HeroTypeDefs::HasAllUpgrades(1, 0));
    g_saveSlot.uMealsToServe = 3;
    EXPECT_TRUE(HeroTypeDefs::HasAllUpgrades(1, 0));
    EXPECT_EQ(HeroTypeDefs::CountUpgrades(1, 0), 1);
    // The king's abilities come from the king's own table; without it none is owned.
    EXPECT_FALSE(HeroTypeDefs::HasAllUpgrades(3, 0xFFFFFFFF));
    EXPECT_EQ(HeroTypeDefs::CountUpgrades(3, 0xFFFFFFFF), 0);
    HeroTypeHooks::Get().isKingAbilityOwned = [](int32 item) { return item != 222; };
    EXPECT_TRUE(HeroTypeDefs::HasAllUpgrades(3, 0));
    EXPECT_EQ(HeroTypeDefs::CountUpgrades(3, 0), 9);

    SaveData slot = SaveData();
    HeroTypeDefs::MarkSubWeaponCollected(&slot, 36);
    HeroTypeDefs::MarkSubWeaponCollected(&slot, 37);
    HeroTypeDefs::MarkSubWeaponCollected(&slot, -1);
    EXPECT_EQ(slot.uSubWeaponCollected, uint64(1) << 36);
}

TEST_F(HeroTypeDefsTest, StartHealthAndItsCap) {
    struct Case {
        uint32 type, health, special, magic, complete;
        int32 start;
        f32 cap;
    } const cases[] = {
        {0, 0, 0, 0, 0, 8, 20.0f},   {0, 3, 5, 5, 1, 14, 20.0f}, {1, 2, 3, 0, 0, 18, 20.0f}, {2, 2, 0, 1, 0, 12, 20.0f},
        {2, 2, 0, 1, 1, 91, 169.0f}, {3, 2, 0, 0, 1, 4, 20.0f},  {3, 3, 0, 0, 1, 6, 20.0f},  {3, 6, 0, 0, 1, 8, 20.0f},
        {3, 6, 0, 0, 0, 20, 20.0f},  {9, 1, 0, 0, 0, 10, 20.0f},
    };
    for (const Case& c : cases) {
        g_saveSlot.uPlayerType = c.type;
        g_saveSlot.uPlayerHealthUpgrade = c.health;
        g_saveSlot.uPlayerHealthSpecial = c.special;
        g_saveSlot.uPlayerMagicUpgrade = c.magic;
        g_saveSlot.uGameCompleteCount = c.complete;
        EXPECT_EQ(HeroTypeDefs::GetStartMaxHealth(), c.start) << c.type << " " << c.health << " " << c.complete;
        EXPECT_FLOAT_EQ(HeroTypeDefs::GetMaxHealthCap(), c.cap) << c.type;
    }
}

TEST_F(HeroTypeDefsTest, PalettesByArmourPlayerAndModifiers) {
    struct Case {
        uint32 type, armor;
        int32 player;
        int32 palette;
    } const cases[] = {
        {0, 3, 0, 4},   {0, 3, 1, 369}, {0, 0, 0, 0},   {0, 0, 2, 367}, {0, 7, 0, 203}, {0, 8, 1, 533},
        {1, 2, 0, 239}, {1, 5, 0, 238}, {1, 7, 0, 236}, {2, 4, 0, 395}, {2, 3, 0, 393}, {2, 8, 0, 391},
        {3, 2, 0, 536}, {3, 6, 0, 535}, {3, 0, 0, 414}, {7, 3, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeroTypeDefs::GetPaletteIndex(c.type, c.armor, c.player, true, -1), c.palette)
            << c.type << " armour " << c.armor << " player " << c.player;
    }
    // The alchemist's armour 6 wears the level's palette; the reaper's armour 3 its alternate
    // look when the player's join record asks for it.
    g_sessionManager.GetLevelState().m_defaultWord = 250;
    EXPECT_EQ(HeroTypeDefs::GetPaletteIndex(1, 6, 0, false, -1), 250);
    g_sessionManager.GetJoinRecord(1).m_word5 = 1;
    EXPECT_EQ(HeroTypeDefs::GetPaletteIndex(2, 3, 1, false, -1), 394);
    EXPECT_EQ(HeroTypeDefs::GetPaletteIndex(2, 3, 0, false, -1), 393);
    // A rich king in a new game plus.
    g_saveSlot.uGameCompleteCount = 1;
    g_saveSlot.uPlayerMoney = 99999;
    EXPECT_EQ(HeroTypeDefs::GetPaletteIndex(3, 2, 0, false, -1), 540);
    EXPECT_EQ(HeroTypeDefs::GetPaletteIndex(3, 2, 0, false, 4), 536) << "another slot, not rich";

    // The name-entry modifiers: the first flag of the range decides.
    g_sessionManager.SetFlag(113, true);
    EXPECT_EQ(HeroTypeDefs::GetPaletteIndex(0, 3, 0, true, -1), 167);
    EXPECT_EQ(HeroTypeDefs::GetPaletteIndex(0, 3, 0, false, -1), 4) << "modifiers off";
    EXPECT_EQ(HeroTypeDefs::GetPaletteIndex(1, 3, 0, true, -1), 243);
    EXPECT_EQ(HeroTypeDefs::GetPaletteIndex(3, 3, 0, true, -1), 758);
    g_sessionManager.SetFlag(113, false);
    g_sessionManager.SetFlag(147, true);
    EXPECT_EQ(HeroTypeDefs::GetPaletteIndex(0, 3, 0, true, -1), 201);
    EXPECT_EQ(HeroTypeDefs::GetPaletteIndex(1, 3, 0, true, -1), 240) << "past the alchemist's range";
    g_sessionManager.SetFlag(147, false);

    // Random looks: the draw decides, one of the table's.
    g_sessionManager.SetFlag(149, true);
    for (int32 i = 0; i < 50; ++i) {
        const int32 p = HeroTypeDefs::GetPaletteIndex(2, 3, 0, true, -1);
        const bool known = (p >= 398 && p <= 413) || p == 391 || p == 392 || p == 395 || p == 396 || p == 397;
        EXPECT_TRUE(known) << p;
        const int32 q = HeroTypeDefs::GetPaletteIndex(0, 3, 0, true, -1);
        EXPECT_TRUE((q >= 167 && q <= 201) || q <= 8) << q;
    }
}

TEST_F(HeroTypeDefsTest, TheReaperKeepsItsLookInTheSepiaStates) {
    g_sessionManager.SetFlag(113, true);
    tbGameFlow::Reset();
    tbGameFlow::ChangeState(126, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && tbGameFlow::IsChangingState(); ++i) tbGameFlow::Update(0.05f);
    ASSERT_EQ(tbGameFlow::GetState(), 126);
    EXPECT_EQ(HeroTypeDefs::GetPaletteIndex(2, 4, 0, true, -1), 391);
    tbGameFlow::Reset();
}

TEST_F(HeroTypeDefsTest, TheAlchemistsLoadout) {
    SaveData slot = SaveData();
    HeroTypeDefs::GiveAlchemistStartItems(&slot);
    EXPECT_EQ(slot.rPlayerEquipment[0], 0u) << "only an alchemist slot";
    slot.uPlayerType = 1;
    HeroTypeDefs::GiveAlchemistStartItems(&slot);
    const uint32 start[] = {70, 82, 76, 88, 0};
    for (int32 i = 0; i < 5; ++i) EXPECT_EQ(slot.rPlayerEquipment[i], start[i]) << i;
    // Each starting item is the first of its group: bit 0 of its category's word.
    for (int32 i = 0; i < 4; ++i) EXPECT_EQ(slot.rPlayerEquipmentCollected[i], 1u) << i;
    // In demo mode the fifth entry and the demo's upgrades come too.
    g_sessionManager.SetFlag(233, true);
    HeroTypeDefs::GiveAlchemistStartItems(&slot);
    EXPECT_EQ(slot.rPlayerEquipment[4], 93u);
    EXPECT_TRUE(DevoveItemTable::IsCollected(slot, 93));
    EXPECT_EQ(g_saveSlot.uPlayerHealthUpgrade, 3u);
    EXPECT_EQ(g_saveSlot.uPlayerMagicUpgrade, 1u);
    g_sessionManager.SetFlag(233, false);

    struct Case {
        uint32 equipment[5];
        uint32 expected[5];
    } const cases[] = {
        {{70, 82, 76, 88, 0}, {70, 82, 76, 88, 0}},    // entry 4 of 0: nothing equipped, left alone
        {{75, 87, 81, 92, 93}, {70, 82, 76, 88, 93}},  // not owned: the defaults
        {{69, 88, 82, 93, 92}, {70, 82, 76, 88, 0}},   // outside the ranges, 92 in entry 4 too
    };
    DevoveItemTable::SetCollectedCurrent(93);  // the check reads the current slot
    for (const Case& c : cases) {
        for (int32 i = 0; i < 5; ++i) slot.rPlayerEquipment[i] = c.equipment[i];
        slot.rPlayerEquipment[5] = 999;
        HeroTypeDefs::ValidateAlchemyLoadout(&slot);
        for (int32 i = 0; i < 5; ++i) EXPECT_EQ(slot.rPlayerEquipment[i], c.expected[i]) << i;
        EXPECT_EQ(slot.rPlayerEquipment[5], 999u) << "entry 5 is not checked";
    }
}

class DemoLoadoutTest : public ::testing::Test {
protected:
    void Enter(int32 state) {
        tbGameFlow::Reset();
        tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
        for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
            tbGameFlow::Update(0.05f);
        }
    }
    PlayerTestScreen m_screen;
};

TEST_F(DemoLoadoutTest, TheFirstHerosTable) {
    struct Case {
        int32 state, maxHealth, maxMagic;
        uint64 relics;
        uint8 demoLevel;
    } const cases[] = {
        {13, 14, 70, 0x0, 0},     {14, 14, 70, 0x504, 1},   {16, 14, 50, 0x1e5e, 0}, {20, 20, 75, 0x1f7e, 0},
        {23, 20, 100, 0x1ffe, 0}, {137, 12, 30, 0x1e7e, 0}, {40, 8, 30, 0x0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Enter(c.state);
        g_saveSlot = SaveData();
        g_saveSlot.uSubWeaponCollected = 0xF00000000ull;
        g_sessionManager.SetDemoLevel(0);
        TestHero* hero = m_screen.AddHero();
        hero->SetMagic(0);
        HeroTypeDefs::ApplyDemoLoadout(hero, 0, true);
        EXPECT_EQ(hero->GetMaxHealth(), c.maxHealth) << "the cap of 20 holds";
        EXPECT_EQ(hero->GetMaxMagic(), c.maxMagic);
        EXPECT_EQ(hero->GetMagic(), c.maxMagic) << "magic filled";
        EXPECT_EQ(g_saveSlot.uSubWeaponCollected, c.relics);
        EXPECT_EQ(g_sessionManager.GetDemoLevel(), c.demoLevel);
        m_screen.Reset(0);
    }
    // Without the full loadout the relics stay.
    Enter(16);
    g_saveSlot = SaveData();
    g_saveSlot.uSubWeaponCollected = 0x3;
    HeroTypeDefs::ApplyDemoLoadout(m_screen.AddHero(), 0, false);
    EXPECT_EQ(g_saveSlot.uSubWeaponCollected, 0x3u);
}

TEST_F(DemoLoadoutTest, TheOtherHeroes) {
    // The alchemist in the third stage of the demo, fully loaded.
    Enter(15);
    g_saveSlot = SaveData();
    g_saveSlot.uPlayerType = 1;
    g_saveSlot.uPlayerPotion = 7;
    TestHero* alchemist = m_screen.AddHero();
    HeroTypeDefs::ApplyDemoLoadout(alchemist, 1, true);
    EXPECT_EQ(g_saveSlot.uPlayerHealthSpecial, 3u);
    EXPECT_EQ(g_saveSlot.uPlayerPotion, 2u);
    EXPECT_EQ(g_saveSlot.uMealsToServe, 1u);
    // Item 93, and every row of unlock stage 1 or below.
    for (int32 item = 62; item <= 101; ++item) {
        const DevoveItemTable::Row& row = DevoveItemTable::FindRow(item);
        if (row.item == 0 || row.tier == DevoveItemTable::kTier_Starting) continue;
        EXPECT_EQ(DevoveItemTable::IsOwnedByCurrentSave(item), item == 93 || row.tier <= 1) << item;
    }
    EXPECT_EQ(g_sessionManager.GetDemoLevel(), 2);
    HeroTypeHooks::Get() = HeroTypeHooks();

    // The king's second demo stage, the reaper's last.
    m_screen.Reset(0);
    Enter(31);
    g_saveSlot = SaveData();
    g_saveSlot.uPlayerType = 3;
    TestHero* king = m_screen.AddHero();
    HeroTypeDefs::ApplyDemoLoadout(king, 3, true);
    EXPECT_EQ(king->GetMaxHealth(), 14);
    EXPECT_EQ(king->GetMaxMagic(), 50);
    EXPECT_EQ(king->GetMagic(), 50);
    EXPECT_EQ(g_saveSlot.uSubWeaponCollected, 0x6000000ull);

    m_screen.Reset(0);
    Enter(23);
    g_saveSlot = SaveData();
    g_saveSlot.uPlayerType = 2;
    TestHero* reaper = m_screen.AddHero();
    HeroTypeDefs::ApplyDemoLoadout(reaper, 2, true);
    EXPECT_EQ(reaper->GetMaxHealth(), 20);
    EXPECT_EQ(g_saveSlot.uPlayerMagicUpgrade, 3u);
    EXPECT_EQ(g_saveSlot.uSubWeaponCollected, 0xFFE000ull);
    EXPECT_EQ(g_saveSlot.rSubWeaponUpgradeLevel[13], 1u);
    EXPECT_EQ(g_saveSlot.rSubWeaponUpgradeLevel[23], 1u);
}

}  // namespace

TEST_F(HeroTypeDefsTest, TheGymKitGivesEachHeroWhatHisGymShows) {
    const struct {
        uint32 hero;
        uint64 collected;
    } cases[] = {{kPlayerType_Devedid, 0x1ffe000ull}, {kPlayerType_Gorvin, 0x20ull}, {kPlayerType_Zova, 0ull}};
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = c.hero;
        g_saveSlot.uSubWeaponCollected = 0x2ull;
        HeroTypeDefs::GiveGymKit(&g_saveSlot);
        EXPECT_EQ(g_saveSlot.uSubWeaponCollected, c.collected | 0x2ull) << "hero " << c.hero << ": what he owned stays";
    }
    HeroTypeDefs::GiveGymKit(nullptr);
}

}  // namespace HeroTypeDefsTests
