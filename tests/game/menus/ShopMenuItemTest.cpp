// One shop entry against the save slot: prices by level and ladder, refills, meal tickets,
// owned armour, upgrades, relics, the king's abilities and decorations, the currency icons and
// the price text beside them, the exit it can become and its blinking "new" label.
#include <gtest/gtest.h>

#include <functional>

#include "MenuTestScope.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "menus/IconAnim.h"
#include "menus/ShopMenuItem.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"

namespace ShopMenuItemTests {

namespace {

constexpr int32 kSoldOut = -1;

class ShopMenuItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
    }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(ShopMenuItemTest, RefreshPricesGoodsFromTheSlot) {
    const struct {
        const char* what;
        int32 item;
        std::function<void(SaveData&)> slot;
        int32 price;  ///< kSoldOut: an empty slot
        int32 shownItem;
    } cases[] = {
        {"magic level 6", 11, [](SaveData& s) { s.uPlayerMagicUpgrade = 6; }, 8000, 11},
        {"magic level 7", 11, [](SaveData& s) { s.uPlayerMagicUpgrade = 7; }, kSoldOut, 57},
        {"magic level in the low byte", 11, [](SaveData& s) { s.uPlayerMagicUpgrade = 0x100; }, 1500, 11},
        {"alchemist magic 1", 66, [](SaveData& s) { s.uPlayerMagicUpgrade = 1; }, 7500, 66},
        {"alchemist magic 2", 66, [](SaveData& s) { s.uPlayerMagicUpgrade = 2; }, kSoldOut, 57},
        {"king health 5", 185, [](SaveData& s) { s.uPlayerHealthUpgrade = 5; }, 8000, 185},
        {"king health 6", 185, [](SaveData& s) { s.uPlayerHealthUpgrade = 6; }, kSoldOut, 57},
        {"king magic 6", 186, [](SaveData& s) { s.uPlayerMagicUpgrade = 6; }, 10, 186},
        {"potions 3 of 5, 150 gold", 63, [](SaveData& s) { s.uPlayerPotion = 3, s.uPlayerMoney = 150; }, 100, 63},
        {"potions 1 of 10, 1234 gold", 63,
         [](SaveData& s) { s.uPlayerPotion = 1, s.uMealsToServe = 1, s.uPlayerMoney = 1234; }, 900, 63},
        {"potions full", 63, [](SaveData& s) { s.uPlayerPotion = 5, s.uPlayerMoney = 5000; }, 100, 63},
        {"potions, 99 gold", 63, [](SaveData& s) { s.uPlayerPotion = 0, s.uPlayerMoney = 99; }, 100, 63},
        {"potion bag, meals served", 68, [](SaveData& s) { s.uMealsToServe = 1; }, kSoldOut, 57},
        {"potion bag", 68, [](SaveData&) {}, 7500, 68},
        {"no meal ticket", 32, [](SaveData&) {}, 1000, 32},
        {"tickets 3 and 4", 32, [](SaveData& s) { s.uMealTicketCollected = 0x18; }, 6000, 32},
        {"tickets 3 to 5", 32, [](SaveData& s) { s.uMealTicketCollected = 0x38; }, 6000, 32},
        {"every ticket", 32, [](SaveData& s) { s.uMealTicketCollected = 0x3f; }, kSoldOut, 57},
        {"owned armour", 13, [](SaveData& s) { s.uArmorCollected = 0x2; }, 0, 13},
        {"armour not owned", 13, [](SaveData&) {}, 7500, 13},
        {"owned king armour", 209, [](SaveData& s) { s.uArmorCollected = 0x4; }, 0, 209},
        {"charge upgrade", 21, [](SaveData& s) { s.uPlayerUpgrades = 1; }, kSoldOut, 57},
        {"fire wand owned", 35, [](SaveData& s) { s.uSubWeaponCollected = 0x2; }, kSoldOut, 57},
        {"heart hammer owned", 199, [](SaveData& s) { s.uSubWeaponCollected = uint64(1) << 26; }, kSoldOut, 57},
        {"healing tears owned", 213, [](SaveData& s) { s.uPlayerUpgrades = 1; }, kSoldOut, 57},
        {"volt impact, tower shut", 215, [](SaveData&) {}, kSoldOut, 57},
        {"volt impact, tower open", 215, [](SaveData& s) { s.uTowerFlags = 0x20; }, 7500, 215},
        {"fancy HUD locked", 218, [](SaveData&) {}, 100000, 218},
        {"fancy HUD for sale", 218, [](SaveData& s) { s.uMapEncounterFlags = 0x800; }, 10000, 218},
        {"fancy HUD owned", 218, [](SaveData& s) { s.uMapEncounterFlags = 0x800, s.uPlayerUpgrades = 0x20; }, 0, 218},
        {"fancy HUD worn", 218,
         [](SaveData& s) { s.uMapEncounterFlags = 0x800, s.uPlayerUpgrades = 0x20, s.uPlayerUpgradesActive = 0x20; }, 0,
         224},
        {"fancy ship in use, next not owned", 219,
         [](SaveData& s) { s.uMapEncounterFlags = 0x800, s.uPlayerUpgrades = 0x40, s.uPlayerUpgradesActive = 0x40; },
         20000, 220},
        {"fancier ship in use", 219, [](SaveData& s) { s.uMapEncounterFlags = 0x800, s.uPlayerUpgradesActive = 0x80; },
         0, 225},
        {"portrait owned", 223, [](SaveData& s) { s.uMapEncounterFlags = 0x800, s.uPlayerUpgrades = 0x400; }, 0, 0},
    };
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        c.slot(g_saveSlot);
        ShopMenuItem entry(tbVector3(1.0f, 2.0f, 0.0f), c.item, 7500);
        if (c.price == kSoldOut) {
            EXPECT_EQ(entry.GetKind(), ShopMenuItem::kKind_Empty) << c.what;
        } else {
            EXPECT_EQ(entry.GetKind(), ShopMenuItem::kKind_Goods) << c.what;
            EXPECT_EQ(entry.GetPrice(), c.price) << c.what;
        }
        EXPECT_EQ(entry.GetItemType(), c.shownItem) << c.what;
    }
}

TEST_F(ShopMenuItemTest, CurrencyIconsSitBesideThePrice) {
    ShopMenuItem health(tbVector3(0.0f, 0.0f, 0.0f), 185, 3000);
    ASSERT_NE(health.GetCurrencyIcon(), nullptr);
    EXPECT_EQ(health.m_currencyIconKind, ShopMenuItem::kCurrency_Money);
    health.SetPrice(1000);
    EXPECT_STREQ(health.GetPriceText()->GetText(), "1000");
    EXPECT_FLOAT_EQ(health.GetPriceText()->GetOffset().x, 0.5f);
    EXPECT_FLOAT_EQ(health.GetCurrencyIcon()->GetOffset().x, 0.5f - 1.4f);
    EXPECT_FLOAT_EQ(health.GetCurrencyIcon()->GetOffset().y, -2.0f + 0.1f);

    ShopMenuItem magic(tbVector3(0.0f, 0.0f, 0.0f), 186, 3);
    EXPECT_EQ(magic.m_currencyIconKind, ShopMenuItem::kCurrency_Second);
    magic.SetPrice(5);
    EXPECT_FLOAT_EQ(magic.GetPriceText()->GetOffset().x, -0.05f);
    EXPECT_FLOAT_EQ(magic.GetCurrencyIcon()->GetOffset().x, -0.05f - 0.7f);
    EXPECT_STREQ(magic.GetCurrencyIcon()->GetSequence(), "zovaCoinIcon");

    // Goods without a picture show neither icon nor price; refreshing them is harmless.
    ShopMenuItem nothing(tbVector3(0.0f, 0.0f, 0.0f), 0, 100);
    EXPECT_EQ(nothing.GetIcon(), nullptr);
    EXPECT_EQ(nothing.GetPriceText(), nullptr);
    nothing.Refresh();
    EXPECT_EQ(nothing.GetPrice(), 100);

    // An ichor given away hides its price.
    ShopMenuItem ichor(tbVector3(0.0f, 0.0f, 0.0f), 49, 0);
    ASSERT_NE(ichor.GetPriceText(), nullptr);
    EXPECT_FALSE(ichor.GetPriceText()->IsVisible());
    EXPECT_FLOAT_EQ(ichor.GetIcon()->GetOffset().y, -0.6f);
}

TEST_F(ShopMenuItemTest, SpecialEntriesAndTheirKinds) {
    const struct {
        int32 kind;
        int32 item;
        bool label;
    } specials[] = {{0, 52, true}, {1, 53, true}, {2, 55, true}, {3, 56, true}, {4, 57, false}, {9, 0, false}};
    for (const auto& s : specials) {
        ShopMenuItem entry(tbVector3(0.0f, 0.0f, 0.0f), s.kind);
        EXPECT_EQ(entry.GetItemType(), s.item) << s.kind;
        EXPECT_EQ(entry.GetKind(), s.kind);
        EXPECT_EQ(entry.GetExitLabel() != nullptr, s.label) << s.kind;
        EXPECT_EQ(entry.GetPrice(), 0);
    }
    ShopMenuItem exitLabel(tbVector3(0.0f, 0.0f, 0.0f), 0);
    EXPECT_STREQ(exitLabel.GetExitLabel()->GetText(), "EXIT");

    // A goods entry turned into an exit loses its icon and price and shows the label.
    ShopMenuItem goods(tbVector3(0.0f, 0.0f, 0.0f), 35, 2000);
    ASSERT_NE(goods.GetIcon(), nullptr);
    goods.SetKind(ShopMenuItem::kKind_Exit);
    EXPECT_EQ(goods.GetItemType(), 52);
    EXPECT_EQ(goods.GetIcon(), nullptr);
    EXPECT_EQ(goods.GetPriceText(), nullptr);
    ASSERT_NE(goods.GetExitLabel(), nullptr);
    EXPECT_TRUE(goods.GetExitLabel()->IsVisible());
    // The recipe menu's exit is item 55 whichever constructor made it.
    goods.SetKind(ShopMenuItem::kKind_RecipeExit);
    EXPECT_EQ(goods.GetItemType(), 55);
    goods.SetKind(ShopMenuItem::kKind_DoneExit);
    EXPECT_EQ(goods.GetItemType(), 56);

    // Showing another good hides the label again; a good of no type hides the entry.
    goods.SetItem(37, 3500);
    EXPECT_EQ(goods.GetPrice(), 3500);
    EXPECT_FALSE(goods.GetExitLabel()->IsVisible());
    EXPECT_TRUE(goods.IsVisible());
    goods.SetItem(0, 0);
    EXPECT_FALSE(goods.IsVisible());
    goods.SetItem(254, 10);
    EXPECT_FALSE(goods.IsVisible());

    ShopMenuItem sold(tbVector3(0.0f, 0.0f, 0.0f), 37, 3500);
    sold.SetSoldOut();
    EXPECT_EQ(sold.GetKind(), ShopMenuItem::kKind_Empty);
    EXPECT_EQ(sold.GetItemType(), 57);
    EXPECT_FALSE(sold.GetIcon()->IsVisible());
    EXPECT_FALSE(sold.GetPriceText()->IsVisible());
}

TEST_F(ShopMenuItemTest, NewLabelBlinksThroughItsColours) {
    ShopMenuItem entry(tbVector3(0.0f, 0.0f, 0.0f), 72, 1000);
    entry.SetNew(true);
    tbTextComponent* label = entry.GetNewLabel();
    ASSERT_NE(label, nullptr);
    entry.SetNew(true);
    EXPECT_EQ(entry.GetNewLabel(), label) << "a second call keeps the one label";
    EXPECT_STREQ(label->GetText(), "NEW");

    // Up to index 2, back down to 0, up again: 0.1 s a step, 0.2 s on top, 0.4 s at the bottom.
    std::vector<int32> indices;
    // (A step a hair over 0.1 s keeps each timer's end on its own step.)
    for (int32 step = 0; step < 11; ++step) {
        entry.UpdateBlink(0.1001f);
        indices.push_back(entry.GetBlinkIndex());
    }
    EXPECT_EQ(indices, (std::vector<int32>{0, 1, 2, 2, 2, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(label->GetColor(), ShopMenuItem::kBlinkColors[1]);

    entry.SetNew(false);
    EXPECT_EQ(entry.GetNewLabel(), nullptr);
}

TEST_F(ShopMenuItemTest, TextsComeFromTheItemTable) {
    tbTextComponent name;
    tbTextComponent description;
    name.Init(tbTextDef(&passMenu, ShopMenuItem::kWideFont).Content(" ").Box(true, 10.0f, 0.0f));
    description.Init(tbTextDef(&passMenu, ShopMenuItem::kWideFont).Content(" ").Box(true, 10.0f, 0.0f));
    ShopMenuItem wand(tbVector3(0.0f, 0.0f, 0.0f), 35, 2000);
    wand.FillTexts(&name, &description);
    EXPECT_STRNE(name.GetText(), "");
    EXPECT_STRNE(name.GetText(), description.GetText());

    // The king's magic armour in a new game plus.
    g_saveSlot.uGameCompleteCount = 1;
    ShopMenuItem armour(tbVector3(0.0f, 0.0f, 0.0f), 209, 5000);
    armour.FillTexts(&name, &description);
    EXPECT_STREQ(description.GetText(), "Armour, again.");

    // A will upgrade names its stage through the split text.
    ShopMenuItem will(tbVector3(0.0f, 0.0f, 0.0f), 141, 4000);
    will.m_stageLabel = 2;
    will.FillTexts(&name, &description);
    EXPECT_NE(std::string(name.GetText()).find(": "), std::string::npos) << name.GetText();
    // The stage's name comes from the level maps' key for that stage (any key of the strings will do).
    ShopMenuItem::SetStageNameSource(
        [](int32 stage) -> const char* { return stage == 2 ? "armor_zvk_magic_desc_ngplus" : nullptr; });
    will.FillTexts(&name, &description);
    EXPECT_NE(std::string(name.GetText()).find("Armour, again."), std::string::npos) << name.GetText();
    will.m_stageLabel = 5;
    will.FillTexts(&name, &description);
    EXPECT_EQ(std::string(name.GetText()).find("Armour, again."), std::string::npos) << "an unnamed stage stays blank";
    ShopMenuItem::SetStageNameSource(nullptr);
}

}  // namespace ShopMenuItemTests
