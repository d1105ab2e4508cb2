// The shop catalogue and the shop built on it: the records, stock lists and ladders, the grid
// each shop name and save slot give (kinds, goods, prices, places, links), and purchases with
// the slot's money: yes and no, the refusals in their order, the payment of each currency
// mode, the messages, closing after a purchase and the feats granted on leaving.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "MenuTestScope.h"
#include "ShopTestDriver.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "menus/ShopCatalogue.h"
#include "menus/ShopMenu.h"
#include "menus/ShopMenuItem.h"
#include "render/tbRenderDevice.h"
#include "system/tbAchievements.h"
#include "tbLogCapture.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuManager.h"

namespace ShopMenuTests {

namespace {

using namespace ShopTestDriver;

std::vector<int32> s_feats;
void RecordFeat(int32 index, const tbAchievements::Record*, float) { s_feats.push_back(index); }

f32 ScreenY() {
    tbVector3 offset(0.0f, 0.0f, 0.0f);
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset.y;
}

class ShopMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        s_feats.clear();
        m_madeFeats = !tbAchievements::Exists();
        if (m_madeFeats) tbAchievements::Create();
        tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, &RecordFeat);
    }
    void TearDown() override {
        if (!tbAchievements::Exists()) return;
        tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
        if (m_madeFeats) tbAchievements::Destroy();
    }
    static std::vector<int32> Items(const ShopMenu& shop) {
        std::vector<int32> out;
        for (int32 i = 0; i < shop.GetEntryCount(); ++i)
            out.push_back(shop.GetEntry(i) ? shop.GetEntry(i)->GetItemType() : -1);
        return out;
    }
    static std::vector<int32> Prices(const ShopMenu& shop) {
        std::vector<int32> out;
        for (int32 i = 0; i < shop.GetEntryCount(); ++i)
            out.push_back(shop.GetEntry(i) ? shop.GetEntry(i)->GetPrice() : -1);
        return out;
    }
    MenuTestScope m_scope;
    bool m_madeFeats = false;
};

}  // namespace

TEST(ShopCatalogueTest, RecordsStockListsAndLadders) {
    using namespace ShopCatalogue;
    // Every name finds its first record; the second "magic" is never found.
    for (int32 row = 0; row < kShopCount; ++row) {
        const int32 found = FindShop(GetShop(row)->name);
        EXPECT_EQ(found, row == 3 ? 2 : row) << GetShop(row)->name;
    }
    EXPECT_EQ(FindShop("Health"), -1);
    EXPECT_EQ(FindShop("nowhere"), -1);
    EXPECT_EQ(FindShop(nullptr), -1);
    EXPECT_EQ(GetShop(32), nullptr);
    EXPECT_STREQ(GetLayout(16), "menus/recipeShop.mnb");
    EXPECT_STREQ(GetLayout(18), "menus/relicUpgradeShop.mnb");
    EXPECT_STREQ(GetLayout(31), "menus/cardShop.mnb");
    EXPECT_STREQ(GetLayout(0), "menus/shop.mnb");

    const struct {
        int32 row, good, item, price;
    } goods[] = {{0, 0, 10, 3000},   {6, 6, 60, 0},      {8, 6, 167, 9999}, {10, 3, 53, 0},  {12, 6, 58, 0},
                 {12, 7, 0, 0},      {19, 7, 52, 0},     {20, 3, 233, 0},   {20, 4, 0, 0},   {20, 7, 56, 0},
                 {22, 3, 216, 5500}, {27, 1, 186, 3},    {28, 3, 54, 0},    {30, 0, 199, 6}, {31, 0, 0, 0},
                 {31, 2, 52, 0},     {29, 5, 212, 9999}, {15, 0, 63, 0}};
    for (const auto& g : goods) {
        EXPECT_EQ(GetShop(g.row)->goods[g.good].item, g.item) << g.row << ":" << g.good;
        EXPECT_EQ(GetShop(g.row)->goods[g.good].price, g.price) << g.row << ":" << g.good;
    }
    EXPECT_EQ(GetArcana(2).arcana, 100);
    EXPECT_EQ(GetArcana(2).tradeRelic, 39);
    EXPECT_EQ(GetArcana(7).price, 9000);
    EXPECT_EQ(GetArcana(7).progressMask, 0x100u);
    const int32 stages[kUpgradeStageCount][2] = {{0, 13}, {1, 14}, {4, 21}, {3, 18}, {2, 17},
                                                 {7, 16}, {8, 19}, {6, 15}, {5, 20}};
    for (int32 i = 0; i < kUpgradeStageCount; ++i) {
        EXPECT_EQ(GetUpgradeStage(i).upgradeNumber, stages[i][0]);
        EXPECT_EQ(GetUpgradeStage(i).stage, stages[i][1]);
    }
    EXPECT_EQ(GetUpgradeStagePrice(13), 1000);
    EXPECT_EQ(GetUpgradeStagePrice(20), 4000);
    EXPECT_EQ(GetLadderPrice(11, 6), 8000);
    EXPECT_EQ(GetLadderPrice(11, 7), -1);
    EXPECT_EQ(GetLadderPrice(66, 1), 7500);
    EXPECT_EQ(GetLadderPrice(185, 0), 1000);
    EXPECT_EQ(GetLadderPrice(186, 6), 10);
    EXPECT_EQ(GetLadderPrice(10, 0), -1);
}

TEST_F(ShopMenuTest, GridsPerShopAndSlot) {
    const struct {
        const char* shop;
        std::function<void(SaveData&, ShopMenu&)> setup;
        std::vector<int32> items;
        std::vector<int32> kinds;
    } cases[] = {
        {"health", [](SaveData&, ShopMenu&) {}, {10, 52}, {5, 0}},
        {"chalice", [](SaveData&, ShopMenu&) {}, {45, 46, 52}, {5, 5, 0}},
        {"weapon", [](SaveData&, ShopMenu&) {}, {21, 22, 23, 52}, {5, 5, 5, 0}},
        {"vevavuzu", [](SaveData&, ShopMenu&) {}, {49, 50, 51, 53}, {5, 5, 5, 1}},
        {"zovaDecree", [](SaveData&, ShopMenu&) {}, {203, 204, 205, 52}, {5, 5, 5, 0}},
        {"relicChest", [](SaveData&, ShopMenu&) {}, {57, 52}, {4, 0}},
        {"relicChest", [](SaveData&, ShopMenu& s) { s.SetOffer(37, 1800, 0); }, {37, 52}, {5, 0}},
        // Fire wand, phase out and the fishing rod owned; the knuckles and the anchor reached.
        {"relic",
         [](SaveData& s, ShopMenu&) { s.uSubWeaponCollected = 0x2 | 0x4 | 0x200, s.uProgressFlags = 0x8 | 0x10; },
         {37, 38, 44, 57, 57, 57, 57, 52},
         {5, 5, 5, 4, 4, 4, 4, 0}},
        {"relic",
         [](SaveData& s, ShopMenu&) { s.uSubWeaponCollected = 0x1FFE; },
         {57, 57, 57, 57, 57, 57, 57, 52},
         {4, 4, 4, 4, 4, 4, 4, 0}},
        // Meals served: arcana only, those whose progress is reached.
        {"relicDevove",
         [](SaveData& s, ShopMenu&) { s.uMealsToServe = 1, s.uProgressFlags = 0x82; },
         {93, 99, 57, 57, 57, 57, 57, 52},
         {5, 5, 4, 4, 4, 4, 4, 0}},
        {"relicDevove",
         [](SaveData& s, ShopMenu&) { s.uProgressFlags = 0x2; },
         {68, 93, 57, 57, 57, 57, 57, 52},
         {5, 5, 4, 4, 4, 4, 4, 0}},
        {"relicDevedid",
         [](SaveData& s, ShopMenu&) { s.uSubWeaponCollected = uint64(1) << 13; },
         {151, 152, 57, 57, 57, 57, 57, 52},
         {5, 5, 4, 4, 4, 4, 4, 0}},
        {"tilmalShop",
         [](SaveData& s, ShopMenu&) { s.uProgressFlags = (uint64(1) << 13) | (uint64(1) << 16); },
         {141, 142, 57, 57, 57, 57, 57, 52},
         {5, 5, 4, 4, 4, 4, 4, 0}},
        {"fairy", [](SaveData&, ShopMenu&) {}, {57, 57, 57, 57, 57, 57, 57, 56}, {4, 4, 4, 4, 4, 4, 4, 3}},
    };
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        ShopMenu shop(c.shop);
        c.setup(g_saveSlot, shop);
        OpenToBrowsing(m_scope, shop);
        ASSERT_EQ(shop.GetState(), ShopMenu::kState_Browsing) << c.shop;
        EXPECT_EQ(Items(shop), c.items) << c.shop;
        std::vector<int32> kinds;
        for (int32 i = 0; i < shop.GetEntryCount(); ++i) kinds.push_back(shop.GetEntry(i)->GetKind());
        EXPECT_EQ(kinds, c.kinds) << c.shop;
        EXPECT_EQ(shop.GetExitItemId(), shop.GetEntry(shop.GetEntryCount() - 1)->GetId()) << c.shop;
        EXPECT_EQ(shop.GetSelectedItemId(), shop.GetEntry(0)->GetId()) << "the first entry is selected";
    }
}

TEST_F(ShopMenuTest, StockPricesTradesAndUpgradeLabels) {
    g_saveSlot.uMealsToServe = 1;
    g_saveSlot.uProgressFlags = 0x82;
    g_saveSlot.uSubWeaponCollected = 0x4;  // the phase out
    ShopMenu arcana("relicDevove");
    OpenToBrowsing(m_scope, arcana);
    EXPECT_EQ(Prices(arcana)[0], 2500);
    EXPECT_EQ(arcana.GetEntry(1)->GetLinkedItem(), 36);
    EXPECT_EQ(arcana.GetEntry(1)->GetPrice(), 0) << "traded, not sold";

    g_saveSlot = SaveData();
    g_saveSlot.uProgressFlags = (uint64(1) << 13) | (uint64(1) << 21);
    g_saveSlot.uMealTicketCollected = 0;
    ShopMenu upgrades("tilmalShop");
    OpenToBrowsing(m_scope, upgrades);
    ASSERT_EQ(upgrades.GetEntry(1)->GetItemType(), 141);
    EXPECT_EQ(upgrades.GetEntry(0)->GetPrice(), 1000);
    EXPECT_EQ(upgrades.GetEntry(0)->m_stageLabel, 1);
    EXPECT_EQ(upgrades.GetEntry(1)->GetPrice(), 4000);
    EXPECT_EQ(upgrades.GetEntry(1)->m_upgradeNumber, 4);
    EXPECT_EQ(upgrades.GetEntry(1)->m_stageLabel, 3);

    // All stock with random prices: every stock good costs 1500 to 9999.
    g_saveSlot = SaveData();
    g_sessionManager.SetFlag(97, true);
    g_sessionManager.SetFlag(98, true);
    ShopMenu relics("relic");
    OpenToBrowsing(m_scope, relics);
    for (int32 i = 0; i < 7; ++i) {
        EXPECT_EQ(relics.GetEntry(i)->GetKind(), ShopMenuItem::kKind_Goods) << i;
        EXPECT_GE(relics.GetEntry(i)->GetPrice(), 1500) << i;
        EXPECT_LE(relics.GetEntry(i)->GetPrice(), 9999) << i;
    }
    g_sessionManager.Reset();
}

TEST_F(ShopMenuTest, GeometryAndLinks) {
    const f32 sy = ScreenY();
    ShopMenu two("health");
    OpenToBrowsing(m_scope, two);
    EXPECT_FLOAT_EQ(two.GetEntry(0)->GetPosition().x, -7.2f);
    EXPECT_FLOAT_EQ(two.GetEntry(1)->GetPosition().x, -2.4f);
    EXPECT_FLOAT_EQ(two.GetEntry(1)->GetPosition().y, 7.7f + sy);
    EXPECT_EQ(two.GetEntry(0)->GetName(), std::string("item_00"));
    EXPECT_EQ(two.GetEntry(1)->GetName(), std::string("item_10"));

    ShopMenu eight("armor");
    OpenToBrowsing(m_scope, eight);
    ASSERT_EQ(eight.GetEntryCount(), 8);
    EXPECT_FLOAT_EQ(eight.GetEntry(5)->GetPosition().x, -9.6f + 3.2f);
    EXPECT_FLOAT_EQ(eight.GetEntry(5)->GetPosition().y, 9.8f + sy - 4.2f);
    tbMenuManager* menu = eight.GetMenuManager();
    const auto target = [menu](int32 column, int32 row, uint32 direction) {
        char name[16];
        std::snprintf(name, sizeof(name), "item_%i%i", column, row);
        return menu->FindActionById(menu->FindItemByName(name)->GetId())->GetTarget(direction);
    };
    const auto id = [menu](const char* name) { return menu->FindItemByName(name)->GetId(); };
    // The grid wraps within its columns and rows.
    EXPECT_EQ(target(0, 0, kMenuInput_Left), id("item_30"));
    EXPECT_EQ(target(3, 0, kMenuInput_Right), id("item_00"));
    EXPECT_EQ(target(1, 0, kMenuInput_Up), id("item_11"));
    EXPECT_EQ(target(1, 1, kMenuInput_Down), id("item_10"));
    EXPECT_EQ(menu->FindActionById(id("item_21"))->m_data, 6u);

    // The recipe and card modes take the wide 5 x 3 grid.
    ShopMenu card("zovaCard");
    EXPECT_EQ(card.GetCurrencyMode(), ShopMenu::kCurrency_Card);
    OpenToBrowsing(m_scope, card);
    EXPECT_EQ(card.GetEntryCount(), 3) << "the exit at good 2 makes three entries";
}

TEST_F(ShopMenuTest, ARefusalForLackOfFundsNamesTheCurrencyTheGoodCosts) {
    struct Case {
        const char* what;
        const char* shop;
        uint32 hero, money, coins;
        const char* ownerKey;
        int32 index;
        const char* key;
        const char* says;  ///< a word of the sample text the window shows
    };
    const Case cases[] = {
        {"a money shop", "health", 0, 100, 99, nullptr, 0, "shop_nofunds", "gold"},
        {"the fishing bombs for money", "fishingBomb", 1, 100, 99, nullptr, 0, "shop_nofunds", "gold"},
        {"the owner's text in a money shop", "health", 0, 100, 0, "shop_nofunds_curio", 0, "shop_nofunds_curio",
         "gold"},
        {"the reaper's curios for skulls", "relicDevedid", 2, 99999, 0, nullptr, 0, "shop_noskulls", "skulls"},
        {"the king's relics for crowns", "zovaGhostRelic", 3, 99999, 5, nullptr, 0, "shop_nofunds_crown", "crowns"},
        {"the alchemist's coins", "zovaGhostRelic", 1, 99999, 0, nullptr, 0, "shop_nocoins", "coins"},
        {"the owner's text in a coin shop", "relicDevedid", 2, 0, 0, "shop_nocoins", 0, "shop_nocoins", "coins"},
        {"crowns beside gold", "zovaHealthMagic", 3, 99999, 0, nullptr, 1, "shop_nofunds_crown", "crowns"},
        {"gold beside crowns", "zovaHealthMagic", 3, 10, 99, nullptr, 0, "shop_nofunds", "gold"},
        {"gold beside crowns with the owner's text", "zovaHealthMagic", 3, 99999, 0, "shop_nofunds_curio", 1,
         "shop_nofunds_crown", "crowns"},
    };
    for (const Case& c : cases) {
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = c.hero;
        g_saveSlot.uPlayerMoney = c.money;
        g_saveSlot.uCoinCollectables = c.coins;
        ShopMenu shop(c.shop);
        shop.m_bAwardImmediately = false;
        shop.m_noFundsKey = c.ownerKey;
        OpenToBrowsing(m_scope, shop);
        Buy(m_scope, shop, c.index);
        ASSERT_EQ(shop.GetState(), ShopMenu::kState_Message) << c.what;
        EXPECT_STREQ(shop.GetMessageKey(), c.key) << c.what;
        ASSERT_NE(shop.GetMessageText(), nullptr) << c.what;
        const std::string shown = shop.GetMessageText()->GetText();
        EXPECT_NE(shown.find(c.says), std::string::npos) << c.what << ": " << shown;
        EXPECT_EQ(g_saveSlot.uPlayerMoney, c.money) << c.what << ": nothing is paid";
        EXPECT_EQ(g_saveSlot.uCoinCollectables, c.coins) << c.what << ": nothing is paid";
    }
}

TEST_F(ShopMenuTest, PurchasesAndRefusalsInOrder) {
    struct Case {
        const char* what;
        const char* shop;
        std::function<void(SaveData&, ShopMenu&)> setup;
        int32 index;
        const char* message;  ///< null: the purchase closes the shop
        uint32 money, coins, spent;
        int32 bought;
    };
    const Case cases[] = {
        {"enough gold", "health", [](SaveData& s, ShopMenu&) { s.uPlayerMoney = 3500; }, 0, "shop_purchase", 500, 0,
         3000, 10},
        {"a coin short", "health", [](SaveData& s, ShopMenu&) { s.uPlayerMoney = 2999; }, 0, "shop_nofunds", 2999, 0, 0,
         0},
        {"the owner's no-funds text", "health",
         [](SaveData& s, ShopMenu& shop) { s.uPlayerMoney = 10, shop.m_noFundsKey = "shop_nofunds_curio"; }, 0,
         "shop_nofunds_curio", 10, 0, 0, 0},
        {"armour already worn", "armor",
         [](SaveData& s, ShopMenu&) { s.uPlayerMoney = 9000, s.uPlayerArmor = 2, s.uArmorCollected = 0x2; }, 2,
         "shop_equipped", 9000, 0, 0, 0},
        {"armour bought", "armor", [](SaveData& s, ShopMenu&) { s.uPlayerMoney = 9000; }, 2, "shop_purchase_armor",
         5000, 0, 4000, 13},
        {"money before room", "falkesShop", [](SaveData& s, ShopMenu&) { s.uPlayerPotion = 5; }, 0, "shop_nofunds", 0,
         0, 0, 0},
        {"no room for potions", "falkesShop", [](SaveData& s, ShopMenu&) { s.uPlayerPotion = 5, s.uPlayerMoney = 500; },
         0, "shop_inventoryfull", 500, 0, 0, 0},
        {"no empty chalice", "vevavuzu", [](SaveData&, ShopMenu&) {}, 0, "shop_inventoryfull", 0, 0, 0, 0},
        {"decree places full", "zovaDecree",
         [](SaveData& s, ShopMenu&) { s.uPlayerMoney = 3000, s.rChaliceContents[0] = 1, s.rChaliceContents[1] = 2; }, 0,
         "shop_inventoryfull_decree", 3000, 0, 0, 0},
        {"a decree", "zovaDecree", [](SaveData& s, ShopMenu&) { s.uPlayerMoney = 3000, s.rChaliceContents[0] = 1; }, 0,
         nullptr, 500, 0, 2500, 203},
        {"a trade without the relic", "relicChest",
         [](SaveData& s, ShopMenu& shop) { s.uPlayerMoney = 9000, shop.SetOffer(93, 0, 35); }, 0, "shop_norelic", 9000,
         0, 0, 0},
        {"crowns short", "zovaHealthMagic",
         [](SaveData& s, ShopMenu&) { s.uPlayerMoney = 99999, s.uCoinCollectables = 3; }, 1, "shop_nofunds_crown",
         99999, 3, 0, 0},
        {"crowns paid", "zovaHealthMagic",
         [](SaveData& s, ShopMenu&) { s.uPlayerMoney = 50, s.uCoinCollectables = 10; }, 1, nullptr, 50, 6, 0, 186},
        {"gold in the mixed shop", "zovaHealthMagic",
         [](SaveData& s, ShopMenu&) { s.uPlayerMoney = 999, s.uCoinCollectables = 10; }, 0, "shop_nofunds", 999, 10, 0,
         0},
        {"skulls paid", "relicDevedid", [](SaveData& s, ShopMenu&) { s.uPlayerMoney = 70, s.uCoinCollectables = 5; }, 0,
         nullptr, 70, 0, 0, 149},
        {"skulls short", "relicDevedid",
         [](SaveData& s, ShopMenu&) { s.uPlayerType = 2, s.uPlayerMoney = 9999, s.uCoinCollectables = 4; }, 0,
         "shop_noskulls", 9999, 4, 0, 0},
        {"a relic closes the shop", "relicChest",
         [](SaveData& s, ShopMenu& shop) { s.uPlayerMoney = 2500, shop.SetOffer(35, 2000, 0); }, 0, nullptr, 500, 0,
         2000, 35},
        {"a close-after shop", "health",
         [](SaveData& s, ShopMenu& shop) { s.uPlayerMoney = 3000, shop.m_bCloseAfterPurchase = true; }, 0, nullptr, 0,
         0, 3000, 10},
    };
    for (const Case& c : cases) {
        g_saveSlot = SaveData();
        ShopMenu shop(c.shop);
        shop.m_bAwardImmediately = false;
        c.setup(g_saveSlot, shop);
        OpenToBrowsing(m_scope, shop);
        Buy(m_scope, shop, c.index);
        if (c.message) {
            EXPECT_EQ(shop.GetState(), ShopMenu::kState_Message) << c.what;
            EXPECT_STREQ(shop.GetMessageKey(), c.message) << c.what;
        } else {
            EXPECT_TRUE(shop.GetState() == ShopMenu::kState_Closing || shop.GetState() == ShopMenu::kState_Closed)
                << c.what;
        }
        EXPECT_EQ(g_saveSlot.uPlayerMoney, c.money) << c.what;
        EXPECT_EQ(g_saveSlot.uCoinCollectables, c.coins) << c.what;
        EXPECT_EQ(g_saveSlot.uMoneySpent, c.spent) << c.what;
        EXPECT_EQ(g_saveSlot.rStats[3], c.spent) << c.what;
        EXPECT_EQ(shop.GetPurchasedItem(), c.bought) << c.what;
        EXPECT_EQ(shop.m_purchaseCount, c.bought != 0 ? 1 : 0) << c.what;
    }
}

TEST_F(ShopMenuTest, NoMessageReturnsAndTheExitCloses) {
    g_saveSlot.uPlayerMoney = 9000;
    ShopMenu shop("armor");
    OpenToBrowsing(m_scope, shop);
    const uint32 chosen = shop.GetEntry(1)->GetId();
    shop.GetMenuManager()->SetSelection(chosen, true, false);
    Frames(m_scope, shop, 8);
    m_scope.TakeSounds();
    shop.OnSelectAction(chosen);
    Frames(m_scope, shop, 2);
    ASSERT_EQ(shop.GetState(), ShopMenu::kState_Confirming);
    Answer(m_scope, shop, false);
    EXPECT_EQ(shop.GetState(), ShopMenu::kState_Browsing);
    EXPECT_EQ(shop.GetSelectedItemId(), chosen) << "back on the same entry";
    EXPECT_EQ(g_saveSlot.uPlayerMoney, 9000u);
    for (const auto& sound : m_scope.TakeSounds()) {
        EXPECT_FALSE(sound.event == ShopMenu::kSound_Move && sound.scene == 0) << "no move sound";
    }

    // A refusal's message cannot be dismissed at once and gives browsing back after.
    g_saveSlot.uPlayerMoney = 0;
    Buy(m_scope, shop, 1);
    ASSERT_EQ(shop.GetState(), ShopMenu::kState_Message);
    Tap(m_scope, shop, SDL_SCANCODE_K);
    EXPECT_EQ(shop.GetState(), ShopMenu::kState_Message) << "within 0.2 s";
    Dismiss(m_scope, shop);
    EXPECT_EQ(shop.GetState(), ShopMenu::kState_Browsing);

    // The first back input goes to the exit with a move sound, the second leaves.
    m_scope.TakeSounds();
    Frames(m_scope, shop, 10);
    shop.OnSecondaryAction(shop.GetSelectedItemId());
    Frames(m_scope, shop, 1);
    EXPECT_EQ(shop.GetSelectedItemId(), shop.GetExitItemId());
    const auto sounds = m_scope.TakeSounds();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front().event, ShopMenu::kSound_Move);
    shop.OnSecondaryAction(shop.GetSelectedItemId());
    Frames(m_scope, shop, 30);
    EXPECT_TRUE(shop.IsClosed());
    EXPECT_TRUE(s_feats.empty()) << "nothing bought, no feat";
}

TEST_F(ShopMenuTest, FeatsOnLeaving) {
    g_saveSlot.uPlayerMoney = 30000;
    g_saveSlot.rStats[3] = 22000;
    ShopMenu shop("health");
    shop.m_bAwardImmediately = false;
    OpenToBrowsing(m_scope, shop);
    Buy(m_scope, shop, 0);
    Dismiss(m_scope, shop);
    shop.OnSelectAction(shop.GetExitItemId());
    Frames(m_scope, shop, 30);
    ASSERT_TRUE(shop.IsClosed());
    EXPECT_EQ(s_feats, (std::vector<int32>{ShopMenu::kFeat_FirstPurchase, ShopMenu::kFeat_HeyBigSpender}));

    // Trading up: every one of the first hero's relics 1 to 8 turned in during a visit.
    s_feats.clear();
    g_saveSlot = SaveData();
    g_saveSlot.uSubWeaponCollected = 0x1FE;
    g_saveSlot.uSubWeaponTurnedIn = 0x1FE & ~0x2ull;
    ShopMenu chest("relicChest");
    chest.m_bAwardImmediately = false;
    chest.SetOffer(93, 0, 35);
    OpenToBrowsing(m_scope, chest);
    Buy(m_scope, chest, 0);
    Frames(m_scope, chest, 30);
    ASSERT_TRUE(chest.IsClosed());
    EXPECT_TRUE(chest.WasRelicTraded());
    EXPECT_EQ(g_saveSlot.uSubWeaponTurnedIn & 0x1FEu, 0x1FEu);
    EXPECT_EQ(s_feats, (std::vector<int32>{ShopMenu::kFeat_TradingUp}));
}

TEST_F(ShopMenuTest, UnknownNamesAndBadOffers) {
    tbLogCapture log;
    ShopMenu nowhere("nowhere");
    EXPECT_EQ(nowhere.GetShopIndex(), -1);
    nowhere.Open();
    Frames(m_scope, nowhere, 3);
    EXPECT_TRUE(nowhere.IsClosed());
    EXPECT_EQ(nowhere.GetMenuManager(), nullptr);

    // Offers come from level data: a price below 0 is free, a type outside the table refused.
    ShopMenu chest("relicChest");
    chest.SetOffer(37, -500, 0);
    EXPECT_EQ(chest.m_offerPrice, 0);
    chest.SetOffer(300, 100, 0);
    EXPECT_EQ(chest.m_offerItem, 0);
    chest.SetOffer(37, 100, -3);
    EXPECT_EQ(chest.m_offerItem, 0);
    EXPECT_NE(log.Text().find("refused"), std::string::npos);
    OpenToBrowsing(m_scope, chest);
    EXPECT_EQ(chest.GetEntry(0)->GetKind(), ShopMenuItem::kKind_Empty);
}

}  // namespace ShopMenuTests
