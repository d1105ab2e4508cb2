// The shops and the item information prompt in the sample level: a shop registers as the
// world's pause component (pause state 7), its owner runs it, and it gives the pause back on
// closing; a curio upgrade pays,
// raises the curio and has the HUD show its prompt, which pauses with state 4 until a button
// dismisses it and the HUD deletes it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/ItemDefines.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "framework/gkMenuPlayerHooks.h"
#include "framework/gkWorld.h"
#include "menus/ConfirmPrompt.h"
#include "menus/IconAnim.h"
#include "menus/RelicUpgradeMenu.h"
#include "menus/ShopMenu.h"
#include "menus/ShopMenuItem.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "tbTestFrame.h"

namespace ShopLevelTests {

namespace {

using ShopLevelTest = SampleGameTest;

/// The owner of a shop runs it (the world holds play for it but leaves its update to it).
tbComponent* s_owned = nullptr;

int32 s_completionChecks = 0;

void Frames(tbInputTestScope& input, int32 frames) {
    for (int32 i = 0; i < frames; ++i) {
        input.Frame(kFrame);
        tbGameFlow::Update(kFrame);
        if (s_owned) s_owned->Update(kFrame);
    }
}

template <class Menu>
void AnswerYes(tbInputTestScope& input, Menu& menu) {
    for (int32 i = 0; i < 10 && !menu.GetConfirm(); ++i) Frames(input, 1);
    ASSERT_NE(menu.GetConfirm(), nullptr);
    menu.GetConfirm()->OnSelectAction(menu.GetConfirm()->GetMenuManager()->FindItemByName("yes")->GetId());
    Frames(input, 2);
}

}  // namespace

TEST_F(ShopLevelTest, AShopHoldsPlayUntilItCloses) {
    Enter(13, 40, kFrame);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    Frames(m_input, 10);
    g_saveSlot.uPlayerMoney = 5000;
    ShopMenu shop("health");
    s_owned = &shop;
    shop.m_bAwardImmediately = false;
    shop.Open();
    EXPECT_EQ(world->GetPauseState(), ShopMenu::kPauseState);
    EXPECT_EQ(world->GetPauseComponent(), &shop);
    Frames(m_input, 40);
    ASSERT_EQ(shop.GetState(), ShopMenu::kState_Browsing) << "the world runs the shop";
    EXPECT_TRUE(world->IsShopOpen());
    shop.OnSelectAction(shop.GetEntry(0)->GetId());
    AnswerYes(m_input, shop);
    EXPECT_EQ(g_saveSlot.uPlayerMoney, 2000u);
    EXPECT_EQ(shop.GetState(), ShopMenu::kState_Message);
    Frames(m_input, 20);
    m_input.Key(SDL_SCANCODE_K, true);
    Frames(m_input, 1);
    m_input.Key(SDL_SCANCODE_K, false);
    Frames(m_input, 20);
    shop.OnSelectAction(shop.GetExitItemId());
    Frames(m_input, 60);
    EXPECT_TRUE(shop.IsClosed());
    EXPECT_EQ(world->GetPauseState(), 0);
    EXPECT_FALSE(world->IsShopOpen());
    s_owned = nullptr;
}

TEST_F(ShopLevelTest, AGearGoodsDescriptionCountsWhatTheHeroHolds) {
    Enter(13, 40, kFrame);
    ASSERT_NE(World(), nullptr);
    Frames(m_input, 10);
    g_saveSlot.uPlayerHealthUpgrade = 2;
    ShopMenu shop("health");
    s_owned = &shop;
    shop.Open();
    Frames(m_input, 40);
    ASSERT_EQ(shop.GetState(), ShopMenu::kState_Browsing);
    ASSERT_NE(shop.GetTitleText(), nullptr);
    ASSERT_NE(shop.GetDescriptionText(), nullptr);
    EXPECT_STREQ(shop.GetDescriptionText()->GetText(), "Health 2 of 6");
    s_owned = nullptr;
}

TEST_F(ShopLevelTest, ACurioUpgradeShowsItsPrompt) {
    Enter(13, 40, kFrame);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(Screen(), nullptr);
    gkEnvHud* hud = Screen()->GetHud(0);
    ASSERT_NE(hud, nullptr);
    Frames(m_input, 10);
    g_saveSlot.uPlayerType = kPlayerType_Devedid;
    g_saveSlot.uSubWeaponCollected = uint64(1) << 14;
    g_saveSlot.uPlayerMoney = 5000;
    RelicUpgradeMenu menu;
    s_owned = &menu;
    menu.m_noFundsKey = "shop_nofunds_curio";
    menu.Open();
    EXPECT_EQ(world->GetPauseState(), RelicUpgradeMenu::kPauseState);
    Frames(m_input, 40);
    ASSERT_EQ(menu.GetState(), RelicUpgradeMenu::kState_Browsing);
    gkMenuPlayerHooks& hooks = gkMenuPlayerHooks::Get();
    const gkMenuPlayerHooks saved = hooks;
    s_completionChecks = 0;
    hooks.checkCompletionAchievements = [] { ++s_completionChecks; };
    menu.OnSelectAction(menu.GetSelectedItemId());
    AnswerYes(m_input, menu);
    hooks = saved;
    EXPECT_EQ(g_saveSlot.uPlayerMoney, 1000u);
    EXPECT_EQ(g_saveSlot.rSubWeaponUpgradeLevel[14], 1u);
    EXPECT_EQ(g_saveSlot.uMoneySpent, 4000u);
    EXPECT_EQ(s_completionChecks, 1) << "the purchase looks at the collection achievements";
    EXPECT_TRUE(hud->HasPromptOpen());
    Frames(m_input, 60);
    EXPECT_TRUE(menu.IsClosed());
    s_owned = nullptr;
    // The prompt opens after its second and holds play with pause state 4.
    Frames(m_input, 80);
    EXPECT_EQ(world->GetPauseState(), 4);
    m_input.Key(SDL_SCANCODE_K, true);
    Frames(m_input, 1);
    m_input.Key(SDL_SCANCODE_K, false);
    Frames(m_input, 60);
    EXPECT_EQ(world->GetPauseState(), 0);
    EXPECT_FALSE(hud->HasPromptOpen()) << "the HUD deleted the finished prompt";
}

TEST_F(ShopLevelTest, ACurioUpgradeTooDearSaysSoWithOrWithoutItsOwnersText) {
    Enter(13, 40, kFrame);
    ASSERT_NE(World(), nullptr);
    Frames(m_input, 10);
    const struct {
        const char* ownerKey;
        const char* shownKey;
    } cases[] = {{"shop_nofunds_curio", "shop_nofunds_curio"}, {nullptr, "shop_nofunds"}};
    for (const auto& c : cases) {
        g_saveSlot.uPlayerType = kPlayerType_Devedid;
        g_saveSlot.uSubWeaponCollected = uint64(1) << 14;
        g_saveSlot.rSubWeaponUpgradeLevel[14] = 0;
        g_saveSlot.uPlayerMoney = 100;
        RelicUpgradeMenu menu;
        s_owned = &menu;
        menu.m_noFundsKey = c.ownerKey;
        menu.Open();
        Frames(m_input, 40);
        ASSERT_EQ(menu.GetState(), RelicUpgradeMenu::kState_Browsing);
        menu.OnSelectAction(menu.GetSelectedItemId());
        AnswerYes(m_input, menu);
        ASSERT_EQ(menu.GetState(), RelicUpgradeMenu::kState_Message) << c.shownKey;
        ASSERT_NE(menu.GetMessageText(), nullptr);
        const char* expected = menu.GetMenuManager()->GetText(c.shownKey);
        ASSERT_NE(expected, nullptr) << c.shownKey << " is a text of the sample data";
        EXPECT_STREQ(menu.GetMessageText()->GetText(), expected) << c.shownKey;
        EXPECT_EQ(g_saveSlot.uPlayerMoney, 100u) << "nothing is paid";
        // Back, past each state's input guard, returns to browsing and then leaves.
        Frames(m_input, 20);
        menu.OnSecondaryAction(0);
        Frames(m_input, 20);
        menu.OnSecondaryAction(0);
        Frames(m_input, 60);
        EXPECT_TRUE(menu.IsClosed());
        s_owned = nullptr;
    }
}

TEST_F(ShopLevelTest, TheKeyboardBrowsesBuysFromAndLeavesASparseShop) {
    Enter(13, 40, kFrame);
    ASSERT_NE(World(), nullptr);
    Frames(m_input, 10);
    g_saveSlot.uPlayerMoney = 0;
    g_saveSlot.uCoinCollectables = 0;
    // Three goods on the top row and the exit alone at the end of the bottom one.
    ShopMenu shop("relicDevedid");
    s_owned = &shop;
    shop.m_bAwardImmediately = false;
    shop.Open();
    Frames(m_input, 40);
    ASSERT_EQ(shop.GetState(), ShopMenu::kState_Browsing);
    std::vector<int32> goods;
    for (int32 i = 0; i < shop.GetEntryCount(); ++i) {
        if (shop.GetEntry(i)->GetKind() == ShopMenuItem::kKind_Goods) goods.push_back(i);
    }
    ASSERT_GE(goods.size(), 2u);
    ASSERT_NE(shop.GetEntry(shop.GetEntryCount() - 2)->GetKind(), ShopMenuItem::kKind_Goods) << "a sparse grid";
    const auto tap = [this](int32 key) {
        m_input.Key(key, true);
        Frames(m_input, 1);
        m_input.Key(key, false);
        Frames(m_input, 4);
    };
    const auto selected = [&shop] { return shop.GetSelectedEntry(); };

    // Right walks the goods and comes back round, never onto a cell that shows nothing.
    for (size_t k = 1; k <= goods.size(); ++k) {
        tap(SDL_SCANCODE_RIGHT);
        ASSERT_NE(selected(), nullptr);
        EXPECT_EQ(selected(), shop.GetEntry(goods[k % goods.size()])) << k;
    }
    // Down from any of them finds the exit, and up comes back to the goods.
    tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(shop.GetSelectedItemId(), shop.GetExitItemId());
    tap(SDL_SCANCODE_UP);
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(selected()->GetKind(), ShopMenuItem::kKind_Goods);

    // The confirmation opens on "no": the confirm key twice buys nothing.
    tap(SDL_SCANCODE_K);
    ASSERT_EQ(shop.GetState(), ShopMenu::kState_Confirming);
    tap(SDL_SCANCODE_K);
    EXPECT_EQ(shop.GetState(), ShopMenu::kState_Browsing);
    EXPECT_EQ(shop.GetPurchaseCount(), 0);

    // "Yes" with nothing to pay: the refusal says why, in front of the window it stands in.
    Frames(m_input, 10);
    tap(SDL_SCANCODE_K);
    tap(SDL_SCANCODE_RIGHT);
    tap(SDL_SCANCODE_K);
    ASSERT_EQ(shop.GetState(), ShopMenu::kState_Message);
    tbTextComponent* message = shop.GetMessageText();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->IsVisible());
    EXPECT_STRNE(message->GetText(), " ");
    EXPECT_STRNE(message->GetText(), shop.GetMessageKey()) << "a text, not its key";
    tbMenuItem* window = shop.GetMenuManager()->FindItemByName("window3");
    ASSERT_NE(window, nullptr);
    EXPECT_LT(message->GetPosition().z, window->GetVisualPosition().z) << "smaller z is drawn in front";
    Frames(m_input, 20);
    tap(SDL_SCANCODE_K);
    Frames(m_input, 20);
    ASSERT_EQ(shop.GetState(), ShopMenu::kState_Browsing);

    // Escape goes to the exit, and again leaves.
    tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(shop.GetSelectedItemId(), shop.GetExitItemId());
    tap(SDL_SCANCODE_ESCAPE);
    Frames(m_input, 60);
    EXPECT_TRUE(shop.IsClosed());
    EXPECT_EQ(World()->GetPauseState(), 0);
    s_owned = nullptr;
}

}  // namespace ShopLevelTests
namespace ShopLevelTests {

namespace {

/// A shop whose layout texts the test reads back.
class LayoutShop : public ShopMenu {
public:
    using ShopMenu::LayoutText;
    using ShopMenu::ShopMenu;
};

}  // namespace

// The reaper's curio shop in the tower hub: every curio on sale shows its own picture from the
// sample data, and the bottom bar names the keys that buy and leave.
TEST_F(ShopLevelTest, TheCurioShopShowsItsCuriosAndNamesItsKeys) {
    g_saveSlot.uPlayerType = kPlayerType_Devedid;
    Enter(GAMESTATE_TOWER_HUB, 80, kFrame);
    ASSERT_NE(World(), nullptr);
    Frames(m_input, 10);
    LayoutShop shop("relicDevedid");
    s_owned = &shop;
    shop.Open();
    Frames(m_input, 40);
    ASSERT_EQ(shop.GetState(), ShopMenu::kState_Browsing);
    int32 curios = 0;
    for (int32 i = 0; i < shop.GetEntryCount(); ++i) {
        const ShopMenuItem* entry = shop.GetEntry(i);
        if (entry->GetKind() != ShopMenuItem::kKind_Goods) continue;
        ++curios;
        SCOPED_TRACE(entry->GetItemType());
        EXPECT_GE(entry->GetItemType(), ItemDefines::kItem_FirstCurio);
        EXPECT_LE(entry->GetItemType(), ItemDefines::kItem_LastCurio);
        const IconAnim* icon = entry->GetIcon();
        ASSERT_NE(icon, nullptr);
        EXPECT_STREQ(icon->GetSequence(), ItemDefines::Get(entry->GetItemType()).sequence);
        EXPECT_TRUE(icon->IsVisible());
        EXPECT_TRUE(icon->IsPlaying(icon->GetSequence())) << "the sample bundle holds the curio's picture";
        EXPECT_GT(icon->GetFrameCount(), 0);
    }
    EXPECT_GE(curios, 2);
    const tbTextComponent* keys = shop.LayoutText("info_keys");
    ASSERT_NE(keys, nullptr);
    // Each key is a glyph of the player's binding for the menu action.
    EXPECT_STREQ(keys->GetText(), "<b menuaction=selectMenu></b> Buy   <b menuaction=cancelMenu></b> Leave");
    s_owned = nullptr;
}

}  // namespace ShopLevelTests
