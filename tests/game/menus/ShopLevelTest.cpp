// The shops and the item information prompt in the sample level: a shop registers as the
// world's pause component (pause state 7), its owner runs it, and it gives the pause back on
// closing; a curio upgrade pays,
// raises the curio and has the HUD show its prompt, which pauses with state 4 until a button
// dismisses it and the HUD deletes it.
#include <gtest/gtest.h>

#include <SDL.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "framework/gkMenuPlayerHooks.h"
#include "framework/gkWorld.h"
#include "menus/ConfirmPrompt.h"
#include "menus/RelicUpgradeMenu.h"
#include "menus/ShopMenu.h"
#include "menus/ShopMenuItem.h"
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

}  // namespace ShopLevelTests
