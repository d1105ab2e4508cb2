// The alchemist's recipe shop: the grid filled from his item table by recipe level and owned
// parts, the exit's place in the burst column, the pages and their scroll, the "new" labels,
// the wrapping columns, and a purchase.
#include <gtest/gtest.h>

#include <vector>

#include "MenuTestScope.h"
#include "ShopTestDriver.h"
#include "framework/DevoveItemTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "menus/MenuVScrollBar.h"
#include "menus/RecipeMenu.h"
#include "menus/ShopMenuItem.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuManager.h"

namespace RecipeMenuTests {

namespace {

using namespace ShopTestDriver;

class RecipeMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = kPlayerType_Devove;
        for (int32 start : {70, 76, 82, 88}) DevoveItemTable::SetOwned(g_saveSlot, start);
    }
    /// The grid by rows of four, item types (55 the exit, 0 an empty cell).
    static std::vector<int32> Grid(const RecipeMenu& menu, int32 rows) {
        std::vector<int32> out;
        for (int32 i = 0; i < rows * RecipeMenu::kColumns; ++i) out.push_back(menu.GetEntry(i)->GetItemType());
        return out;
    }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(RecipeMenuTest, GridPerRecipeLevel) {
    const struct {
        uint32 level;
        std::vector<int32> extraOwned;
        std::vector<int32> grid;
        int32 pages;
    } cases[] = {
        {0, {}, {72, 87, 77, 91, 0, 83, 0, 55}, 1},
        // Every burst bought: the exit moves up to row 0.
        {0, {91}, {72, 87, 77, 55, 0, 83, 0, 0}, 1},
        {3, {}, {72, 87, 77, 91, 71, 83, 78, 92, 73, 85, 81, 90, 74, 84, 80, 89, 75, 86, 79, 55}, 3},
    };
    for (const auto& c : cases) {
        g_saveSlot.uAlchemyRecipeLevel = c.level;
        for (int32 item : c.extraOwned) DevoveItemTable::SetOwned(g_saveSlot, item);
        RecipeMenu menu;
        OpenToBrowsing(m_scope, menu);
        ASSERT_EQ(menu.GetState(), ShopMenu::kState_Browsing);
        EXPECT_EQ(Grid(menu, int32(c.grid.size()) / 4), c.grid) << c.level;
        EXPECT_EQ(menu.GetPageCount(), c.pages) << c.level;
        ASSERT_NE(menu.GetScrollBar(), nullptr);
        EXPECT_EQ(menu.GetScrollBar()->IsVisible(), c.pages > 1) << c.level;
        for (size_t i = 0; i < c.grid.size(); ++i) {
            if (c.grid[i] == 55) {
                EXPECT_EQ(menu.GetExitItemId(), menu.GetEntry(int32(i))->GetId()) << c.level;
            }
        }
        EXPECT_EQ(menu.GetCurrencyMode(), ShopMenu::kCurrency_Recipe);
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = kPlayerType_Devove;
        for (int32 start : {70, 76, 82, 88}) DevoveItemTable::SetOwned(g_saveSlot, start);
    }
}

TEST_F(RecipeMenuTest, ScrollsARowAndLinksWrap) {
    g_saveSlot.uAlchemyRecipeLevel = 3;
    RecipeMenu menu;
    OpenToBrowsing(m_scope, menu);
    tbMenuManager* manager = menu.GetMenuManager();
    ASSERT_NE(manager, nullptr);
    const auto action = [&](int32 column, int32 row) {
        return manager->FindActionById(menu.GetEntry(row * 4 + column)->GetId());
    };
    EXPECT_EQ(action(0, 0)->GetTarget(kMenuInput_Left), menu.GetEntry(3)->GetId());
    EXPECT_EQ(action(3, 0)->GetTarget(kMenuInput_Right), menu.GetEntry(0)->GetId());
    EXPECT_EQ(action(1, 0)->GetTarget(kMenuInput_Up), 0u) << "nothing above row 0";
    EXPECT_EQ(action(1, 4)->GetTarget(kMenuInput_Down), 0u) << "nothing below the last filled row";
    EXPECT_FALSE(menu.GetEntry(12)->IsVisible()) << "row 3 is out of view";

    // Stepping onto row 3 scrolls one row in 0.1 s; no input is taken meanwhile.
    const f32 before = menu.GetEntry(12)->GetPosition().y;
    manager->SetSelection(menu.GetEntry(8)->GetId(), true, false);
    Frames(m_scope, menu, 2);
    manager->SetSelection(menu.GetEntry(12)->GetId(), true, false);
    EXPECT_TRUE(menu.IsScrolling());
    EXPECT_FALSE(menu.CanChangeSelection(0, 0));
    Frames(m_scope, menu, 10);
    EXPECT_FALSE(menu.IsScrolling());
    EXPECT_EQ(menu.GetCurrentPage(), 1);
    EXPECT_NEAR(menu.GetEntry(12)->GetPosition().y - before, RecipeMenu::kRowStep, 1e-3f);
    EXPECT_TRUE(menu.GetEntry(12)->IsVisible());
    EXPECT_FALSE(menu.GetEntry(0)->IsVisible()) << "row 0 left the view";
    EXPECT_NEAR(menu.GetScrollBar()->GetFraction(), 0.5f, 1e-3f);
    EXPECT_STREQ(menu.GetCategoryText()->GetText(), "Casing");
}

TEST_F(RecipeMenuTest, NewPartsOfTheUnlockedLevel) {
    for (int8 level : {int8(2), int8(0)}) {
        g_saveSlot.uAlchemyRecipeLevel = 2;
        RecipeMenu menu;
        menu.m_newRecipeLevel = level;
        OpenToBrowsing(m_scope, menu);
        std::vector<int32> marked;
        for (int32 i = 0; i < RecipeMenu::kCellCount; ++i) {
            if (menu.GetEntry(i)->GetNewLabel()) marked.push_back(menu.GetEntry(i)->GetItemType());
        }
        if (level == 2) {
            EXPECT_EQ(marked, (std::vector<int32>{73, 90, 84, 80}));
        } else {
            EXPECT_TRUE(marked.empty()) << "parts of level 0 never blink";
        }
    }
}

TEST_F(RecipeMenuTest, BuyingAPartPaysAndLeaves) {
    g_saveSlot.uPlayerMoney = 1500;
    RecipeMenu menu;
    menu.m_bAwardImmediately = false;
    OpenToBrowsing(m_scope, menu);
    EXPECT_TRUE(menu.m_bReopenAfterPurchase);
    Buy(m_scope, menu, 0);
    EXPECT_EQ(g_saveSlot.uPlayerMoney, 500u);
    EXPECT_EQ(menu.GetPurchasedItem(), 72);
    const std::string key = menu.GetMessageKey() ? menu.GetMessageKey() : "";
    EXPECT_TRUE(key == "shop_purchase_recipe_1" || key == "shop_purchase_recipe_2" || key == "shop_purchase_recipe_3")
        << key;
    Frames(m_scope, menu, 30);
    EXPECT_TRUE(menu.IsClosed()) << "a bought part ends the visit";

    // Back in browsing leaves at once.
    RecipeMenu again;
    OpenToBrowsing(m_scope, again);
    Frames(m_scope, again, 5);
    again.OnSecondaryAction(again.GetSelectedItemId());
    Frames(m_scope, again, 30);
    EXPECT_TRUE(again.IsClosed());
}

}  // namespace RecipeMenuTests
