// The reaper's curio upgrade menu without a world: the row of owned, not yet upgraded curios
// (never the caltrops), its arrows and wrapping, the texts of the selected curio with its
// second level, the forced curio of the preview, the shortened Russian line with its mask,
// and select refused where nothing can be bought, the menu staying closable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestScope.h"
#include "ShopTestDriver.h"
#include "anim/tbAnimComponent.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "menus/IconAnim.h"
#include "menus/RelicUpgradeMenu.h"
#include "menus/ShopMenuItem.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuManager.h"

namespace RelicUpgradeMenuTests {

namespace {

using ShopTestDriver::Frames;

class RelicUpgradeMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = kPlayerType_Devedid;
    }
    void TearDown() override { tbPlatform::GetInstance().SetLanguage(0); }
    void Open(RelicUpgradeMenu& menu) {
        menu.Open();
        Frames(m_scope, menu, 3);
    }
    static std::vector<int32> Row(const RelicUpgradeMenu& menu) {
        std::vector<int32> out;
        for (int32 k = 0; k < menu.GetEntryCount(); ++k) out.push_back(menu.GetEntryItem(k));
        return out;
    }
    static void Own(std::initializer_list<int32> slots) {
        for (int32 slot : slots) g_saveSlot.uSubWeaponCollected |= uint64(1) << slot;
    }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(RelicUpgradeMenuTest, ListsOwnedCuriosNotYetUpgraded) {
    Own({13, 15, 17, 23, 24});
    g_saveSlot.rSubWeaponUpgradeLevel[17] = 1;
    RelicUpgradeMenu menu;
    Open(menu);
    ASSERT_EQ(menu.GetState(), RelicUpgradeMenu::kState_Browsing);
    EXPECT_EQ(Row(menu), (std::vector<int32>{149, 151, 159}));
    EXPECT_TRUE(menu.GetArrow(0)->IsVisible());

    // The selected curio: name, description, second level text and its price.
    tbMenuManager* manager = menu.GetMenuManager();
    tbStringTable& strings = manager->GetStringTable();
    EXPECT_EQ(menu.GetSelectedItemId(), manager->FindItemByName("item_00")->GetId());
    EXPECT_STREQ(menu.GetUpgradeText()->GetText(), strings.GetString("relic_ddvk_sickle_desc_lvl2"));
    EXPECT_EQ(menu.GetPreviewEntry()->GetItemType(), 149);
    EXPECT_EQ(menu.GetPreviewEntry()->GetPrice(), 4000);
    EXPECT_EQ(menu.GetPicture()->GetLookFrame(), 1) << "the upgraded look";

    // Left and right wrap through the three.
    const auto target = [manager](const char* name, uint32 direction) {
        return manager->FindActionById(manager->FindItemByName(name)->GetId())->GetTarget(direction);
    };
    EXPECT_EQ(target("item_00", kMenuInput_Left), manager->FindItemByName("item_20")->GetId());
    EXPECT_EQ(target("item_20", kMenuInput_Right), manager->FindItemByName("item_00")->GetId());
    // The skeleton curio in a campaign without the relic input shows its other text.
    const uint32 inputType = g_saveRecord.uRelicInputType;
    g_saveRecord.uRelicInputType = 0;
    manager->SetSelection(manager->FindItemByName("item_20")->GetId(), true, false);
    EXPECT_STREQ(menu.GetDescriptionText()->GetText(), strings.GetString("relic_ddvk_skeleton_desc_lvl1_alt"));
    EXPECT_EQ(menu.GetPreviewEntry()->GetItemType(), 159);
    g_saveRecord.uRelicInputType = inputType;
}

TEST_F(RelicUpgradeMenuTest, OneCurioNoneAndTheForcedOne) {
    Own({14});
    RelicUpgradeMenu one;
    Open(one);
    EXPECT_EQ(Row(one), (std::vector<int32>{150}));
    EXPECT_FALSE(one.GetArrow(0)->IsVisible());
    EXPECT_FALSE(one.GetArrow(1)->IsVisible());
    tbMenuManager* manager = one.GetMenuManager();
    EXPECT_EQ(manager->FindActionById(manager->FindItemByName("item_00")->GetId())->GetTarget(kMenuInput_Right), 0u);

    // Nothing owned: an empty row keeps the placeholder; select does nothing, back closes.
    g_saveSlot.uSubWeaponCollected = 0;
    RelicUpgradeMenu none;
    Open(none);
    EXPECT_EQ(none.GetEntryCount(), 0);
    EXPECT_EQ(none.GetPreviewEntry()->GetItemType(), 149);
    EXPECT_EQ(none.GetPreviewEntry()->GetPrice(), 9999);
    Frames(m_scope, none, 10);
    none.OnSelectAction(0);
    Frames(m_scope, none, 2);
    EXPECT_EQ(none.GetState(), RelicUpgradeMenu::kState_Browsing);
    none.OnSecondaryAction(0);
    Frames(m_scope, none, 30);
    EXPECT_TRUE(none.IsClosed());

    // Without a world select is refused too, and nothing is paid.
    Own({13});
    g_saveSlot.uPlayerMoney = 9000;
    RelicUpgradeMenu noWorld;
    Open(noWorld);
    Frames(m_scope, noWorld, 10);
    noWorld.OnSelectAction(noWorld.GetSelectedItemId());
    Frames(m_scope, noWorld, 2);
    EXPECT_EQ(noWorld.GetState(), RelicUpgradeMenu::kState_Browsing);
    EXPECT_EQ(g_saveSlot.uPlayerMoney, 9000u);
    EXPECT_EQ(g_saveSlot.rSubWeaponUpgradeLevel[13], 0u);

    // A forced curio is listed even when upgraded.
    g_saveSlot.rSubWeaponUpgradeLevel[13] = 1;
    RelicUpgradeMenu forced;
    forced.SetForcedItem(149, 2000);
    Open(forced);
    EXPECT_EQ(Row(forced), (std::vector<int32>{149}));
}

TEST_F(RelicUpgradeMenuTest, RussianReaperLineIsShortenedAndMasked) {
    Own({13});
    tbPlatform::GetInstance().SetLanguage(7);
    RelicUpgradeMenu menu;
    Open(menu);
    ASSERT_NE(menu.GetSpeakerLine(), nullptr);
    EXPECT_STREQ(menu.GetSpeakerLine()->GetText(), menu.GetMenuManager()->GetText("ddvk_shop_trunc"));
    EXPECT_NE(menu.GetSpeakerMask(), nullptr);
    EXPECT_FLOAT_EQ(menu.GetSpeakerLine()->GetPosition().x, -19.6f);
}

}  // namespace RelicUpgradeMenuTests
