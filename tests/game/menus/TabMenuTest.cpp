// The second screen's tab menu as state 334 builds it over the sample data: its tab row for
// two and three tabs, its pages, and tab switches by mouse touches.
#include <gtest/gtest.h>

#include <cmath>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "cards/CardTabMenu.h"
#include "devscreens/DevScreens.h"
#include "devscreens/NetworkCommunityEnv.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/MenuWorld.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SubWeaponUtil.h"
#include "framework/TiledRectAnim.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/TextTagTables.h"
#include "menus/AlchemyTabMenu.h"
#include "menus/CardMenuHooks.h"
#include "menus/GearTabMenu.h"
#include "menus/InventoryTabMenu.h"
#include "menus/ItemIcon.h"
#include "menus/SubWeaponIcon.h"
#include "menus/TabMenu.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "tbLogCapture.h"
#include "text/tbTextComponent.h"
#include "text/tbTextFormatter.h"
#include "world/tbEnv.h"
#include "world/tbWorld.h"

namespace TabMenuTests {

namespace {

constexpr f32 kEps = 1e-4f;

int32 NoWorlds(int32, int32) { return 0; }

class TabMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        tbGameFlow::SetWorldFactory(&NoWorlds);
        DevScreens::Register();
        g_namedColors = g_textColorNames;
        g_saveSlot = SaveData();
        g_saveRecord.uSubMenuTabIndex = 0;
        tbGameFlow::ChangeState(GAMESTATE_NETWORK_COMMUNITY, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f);
        for (int32 i = 0; i < 600 && (tbGameFlow::IsChangingState() || tbGameFlow::HasTransition()); ++i)
            tbGameFlow::Update(MenuTestScope::kStep);
    }
    void TearDown() override {
        m_world.reset();
        g_namedColors = nullptr;
        MenuWorld::SetScreenBuilder(nullptr);
        g_saveSlot = SaveData();
    }
    /// Builds state 334's screen for a campaign and hands back its tab menu.
    TabMenu* Build(uint32 heroType) {
        m_world.reset();
        g_saveSlot.uPlayerType = heroType;
        m_world.reset(new MenuWorld(0));
        const tbListNode* node = m_world->GetEnvs().GetHead();
        auto* env = node ? dynamic_cast<NetworkCommunityEnv*>(node->Get<tbEnv>()) : nullptr;
        return env ? env->GetTabMenu() : nullptr;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) {
            m_scope.Frame();
            m_world->Update(MenuTestScope::kStep);
        }
    }
    void TouchTap(f32 x, f32 y) {
        m_scope.TouchAt(x, y);
        m_scope.Touch(true);
        Frames(1);
        m_scope.Touch(false);
        Frames(2);
    }
    MenuTestScope m_scope;
    std::unique_ptr<MenuWorld> m_world;
};

}  // namespace

TEST_F(TabMenuTest, TheTabRowLaysOutTwoOrThreeTabsWithTheirPages) {
    const struct {
        uint32 hero;
        int32 tabs;
        f32 frameX[3];
        int32 kinds[3];
        bool pages[3];
    } cases[] = {
        {kPlayerType_Gorvin, 2, {-20.8f, 0.0f}, {TabMenu::kKind_Items, TabMenu::kKind_Gear}, {true, true}},
        {kPlayerType_Devove, 2, {-20.8f, 0.0f}, {TabMenu::kKind_Alchemy, TabMenu::kKind_Gear}, {true, true}},
        {kPlayerType_Devedid, 2, {-20.8f, 0.0f}, {TabMenu::kKind_Curios, TabMenu::kKind_Gear}, {true, true}},
        {kPlayerType_Zova,
         3,
         {-19.2f, -6.4f, 6.4f},
         {TabMenu::kKind_Heirlooms, TabMenu::kKind_Cards, TabMenu::kKind_Gear},
         {true, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hero);
        TabMenu* menu = Build(c.hero);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->GetTabCount(), c.tabs);
        const f32 half = c.tabs == 2 ? 10.4f : 6.4f;
        for (int32 i = 0; i < c.tabs; ++i) {
            EXPECT_EQ(TabMenu::KindOfTab(c.hero, c.tabs, i), c.kinds[i]);
            const TiledRectAnim* frame = menu->GetTabFrame(i);
            ASSERT_NE(frame, nullptr);
            EXPECT_NEAR(frame->GetPosition().x, c.frameX[i], kEps);
            EXPECT_NEAR(frame->GetPosition().y, 12.0f, kEps);
            EXPECT_EQ(frame->GetWidth(), 26 / c.tabs);
            const auto& area = menu->GetTouchInput().GetRegions()[size_t(i)];
            EXPECT_EQ(area.id, i);
            EXPECT_NEAR(area.shape.GetCenterRef().x, c.frameX[i] + half, kEps);
            EXPECT_NEAR(area.shape.GetCenterRef().y, 10.4f, kEps);
            const f32 centre = c.frameX[i] + half;
            EXPECT_NEAR(menu->GetCaption(i)->GetPosition().x, centre - 0.8f, kEps);
            // 10.8 would put its letters' upper half in the strip the cropped view hides.
            EXPECT_NEAR(menu->GetCaption(i)->GetPosition().y, 10.4f, kEps);
            EXPECT_NEAR(menu->GetTabIcon(i)->GetPosition().x, centre + 4.4f, kEps);
            EXPECT_NEAR(menu->GetTabIcon(i)->GetPosition().y, c.kinds[i] == TabMenu::kKind_Cards ? 10.2f : 10.4f, kEps);
            EXPECT_EQ(menu->GetTabIcon(i)->GetSpeed(), 0.0f) << "icons are frozen";
            EXPECT_EQ(menu->GetPage(i) != nullptr, c.pages[i]) << i;
        }
        EXPECT_EQ(menu->GetCaption(0)->GetColor(), TabMenu::kCurrentColour);
        EXPECT_EQ(menu->GetCaption(1)->GetColor(), TabMenu::kCaptionColour);
        EXPECT_STREQ(menu->GetCaption(c.tabs - 1)->GetText(), "Gear") << "the caption is the key's text";
        Frames(3);
    }
}

TEST_F(TabMenuTest, TheGearTabsFigureFollowsTheLevelsMenuPortraitMode) {
    TabMenu* menu = Build(kPlayerType_Devedid);
    ASSERT_NE(menu, nullptr);
    int32 gear = -1;
    for (int32 i = 0; i < menu->GetTabCount(); ++i) {
        if (TabMenu::KindOfTab(kPlayerType_Devedid, menu->GetTabCount(), i) == TabMenu::kKind_Gear) gear = i;
    }
    ASSERT_GE(gear, 0);
    tbAnimComponent* figure = menu->GetTabIcon(gear);
    const tbTexture* menuPalette = figure->GetRenderObject().m_palette;
    const tbTexture* story = PaletteManager::Exists()
                                 ? PaletteManager::GetInstance()->GetPalette(TabMenu::kStoryPortraitPalette, false)
                                 : nullptr;
    LevelState& level = g_sessionManager.GetLevelState();
    const struct {
        int32 mode;
        const char* pose;
        bool storyPalette;
    } cases[] = {{LevelState::kPortrait_Shop, "shop", true},
                 {LevelState::kPortrait_LookUp, "lookUp", false},
                 {LevelState::kPortrait_Off, "Default", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        level.m_menuPortraitMode = c.mode;
        Frames(1);
        EXPECT_TRUE(figure->IsPlaying(c.pose));
        EXPECT_EQ(figure->GetSpeed(), 0.0f);
        EXPECT_EQ(figure->GetRenderObject().m_palette, c.storyPalette && story ? story : menuPalette);
    }
    level.m_menuPortraitMode = LevelState::kPortrait_Off;
}

TEST_F(TabMenuTest, TheKingsMiddleTabOpensTheCardPageItsMakerBuilds) {
    CardMenuHooks& hooks = CardMenuHooks::Get();
    const auto saved = hooks.createCardTab;
    hooks.createCardTab = [](tbRenderPass* pass, void* owner, tbComponent** component) -> TabPage* {
        CardTabMenu* page = new CardTabMenu(pass, owner);
        *component = page;
        return page;
    };
    TabMenu* menu = Build(kPlayerType_Zova);
    ASSERT_NE(menu, nullptr);
    auto* cards = dynamic_cast<CardTabMenu*>(menu->GetPage(1));
    ASSERT_NE(cards, nullptr);
    EXPECT_FALSE(cards->IsOpen());
    menu->OnTouchArea(1);
    EXPECT_TRUE(cards->IsOpen()) << "touching the tab opens the card page";
    EXPECT_EQ(cards->GetItemType(0), CardTabMenu::kDeckItem);
    menu->OnTouchArea(0);
    EXPECT_FALSE(cards->IsOpen());
    Frames(2);
    m_world.reset();
    hooks.createCardTab = saved;
}

TEST_F(TabMenuTest, MouseTouchesSwitchTabsAndTheChoiceIsKeptForTheNextMenu) {
    TabMenu* menu = Build(kPlayerType_Gorvin);
    ASSERT_NE(menu, nullptr);
    auto* items = dynamic_cast<InventoryTabMenu*>(menu->GetPage(0));
    auto* gear = dynamic_cast<GearTabMenu*>(menu->GetPage(1));
    ASSERT_NE(items, nullptr);
    ASSERT_NE(gear, nullptr);
    Frames(2);
    EXPECT_TRUE(items->IsShown());
    EXPECT_FALSE(gear->IsShown());
    EXPECT_FALSE(gear->GetTouchInput().GetRegions().empty());

    TouchTap(10.4f, 10.4f);
    EXPECT_EQ(menu->GetCurrentTab(), 1);
    EXPECT_FALSE(items->IsShown());
    EXPECT_TRUE(gear->IsShown());
    EXPECT_EQ(g_saveRecord.uSubMenuTabIndex, 1u);
    EXPECT_EQ(menu->GetCaption(1)->GetColor(), TabMenu::kCurrentColour);
    EXPECT_EQ(menu->GetCaption(0)->GetColor(), TabMenu::kCaptionColour);
    m_scope.TakeSounds();
    TouchTap(10.4f, 10.4f);
    EXPECT_EQ(menu->GetCurrentTab(), 1);
    EXPECT_TRUE(m_scope.TakeSounds().empty()) << "touching the current tab plays nothing";

    // The next tab menu opens on the stored tab; a stored tab the campaign lacks opens tab 0.
    menu = Build(kPlayerType_Gorvin);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetCurrentTab(), 1);
    g_saveRecord.uSubMenuTabIndex = 2;
    menu = Build(kPlayerType_Gorvin);
    EXPECT_EQ(menu->GetCurrentTab(), 0);
    // The king's middle tab has no page: touching it marks the tab and stores nothing.
    g_saveRecord.uSubMenuTabIndex = 0;
    menu = Build(kPlayerType_Zova);
    ASSERT_NE(menu, nullptr);
    Frames(2);
    TouchTap(0.0f, 10.4f);
    EXPECT_EQ(menu->GetCurrentTab(), 1);
    EXPECT_EQ(g_saveRecord.uSubMenuTabIndex, 0u);
    TouchTap(12.8f, 10.4f);
    EXPECT_EQ(menu->GetCurrentTab(), 2);
    EXPECT_EQ(g_saveRecord.uSubMenuTabIndex, 2u);
}

TEST_F(TabMenuTest, TouchingARelicCellEquipsItAndAnEmptyCellUnequips) {
    g_saveSlot.uSubWeaponCollected = (1u << 1) | (1u << 2) | (1u << 11);
    g_saveSlot.rChaliceContents[0] = 3;
    TabMenu* menu = Build(kPlayerType_Gorvin);
    ASSERT_NE(menu, nullptr);
    auto* items = dynamic_cast<InventoryTabMenu*>(menu->GetPage(0));
    ASSERT_NE(items, nullptr);
    Frames(2);
    const struct {
        int32 cell;
        int32 slot;
        int32 shownItem;
        bool emptyTexts;
    } cases[] = {{1, 2, -1, false}, {10, 11, SubWeaponUtil::GetChaliceItemType(11), false}, {5, 0, -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const tbVector3 at = InventoryTabMenu::CellPosition(c.cell);
        TouchTap(at.x, at.y);
        EXPECT_EQ(items->GetCurrentCell(), c.cell);
        EXPECT_EQ(items->GetCurrentSlot(), c.slot);
        EXPECT_EQ(g_saveSlot.uPlayerSubWeaponSlotCurrent, uint32(c.cell));
        EXPECT_EQ(items->GetShownItem(), c.shownItem);
        EXPECT_EQ(std::string(items->GetTitleText()->GetText()) == " ", c.emptyTexts);
        EXPECT_EQ(items->IsCostShown(),
                  !c.emptyTexts && c.slot != 0 && SubWeaponUtil::GetSubWeaponMagicCost(0, c.slot, true) > 0);
        const tbVector3 cursor = items->GetCursor()->GetPosition();
        EXPECT_NEAR(cursor.x, at.x, 0.5f);
    }
    // A cell index past the grid is ignored.
    const int32 before = items->GetCurrentCell();
    for (int32 bad : {-1, 21, 40}) items->Select(bad, true, true, false);
    EXPECT_EQ(items->GetCurrentCell(), before);
    // Collecting a relic while shown re-skins the grid within a frame and keeps the selection.
    g_saveSlot.uSubWeaponCollected |= 1u << 3;
    Frames(1);
    EXPECT_EQ(items->GetCellItem(2), SubWeaponUtil::GetSubWeaponItemType(3));
    EXPECT_EQ(items->GetCurrentCell(), before);
}

TEST_F(TabMenuTest, CellPositionsFollowTheGridRule) {
    const f32 xs[] = {-12.8f, -8.0f, -3.2f, 3.2f, 8.0f, 12.8f};
    for (int32 c = 0; c < InventoryTabMenu::kCells; ++c) {
        const tbVector3 at = InventoryTabMenu::CellPosition(c);
        EXPECT_NEAR(at.x, xs[c / 2], kEps) << c;
        EXPECT_NEAR(at.y, c % 2 == 0 ? -2.4f : -8.8f, kEps) << c;
        EXPECT_NEAR(GearTabMenu::SlotPosition(c / 2).x, xs[c / 2], kEps);
    }
    EXPECT_EQ(InventoryTabMenu::FirstSlot(InventoryTabMenu::kVariant_FirstHero), 1);
    EXPECT_EQ(InventoryTabMenu::FirstSlot(InventoryTabMenu::kVariant_Reaper), 13);
    EXPECT_EQ(InventoryTabMenu::FirstSlot(InventoryTabMenu::kVariant_King), 25);
}

TEST_F(TabMenuTest, TheGearTabShowsTheWeaponsUpgradesAndTheKingsCosmeticLinesCloseUp) {
    g_saveSlot.uPlayerUpgrades = 0x5;
    TabMenu* menu = Build(kPlayerType_Gorvin);
    ASSERT_NE(menu, nullptr);
    auto* gear = dynamic_cast<GearTabMenu*>(menu->GetPage(1));
    ASSERT_NE(gear, nullptr);
    TouchTap(10.4f, 10.4f);
    ASSERT_TRUE(gear->IsShown());
    EXPECT_EQ(gear->GetSlotItem(0), 20);
    EXPECT_EQ(gear->CountDetailIcons(), 2);
    const f32 descY = gear->GetDescText()->GetPosition().y;
    const f32 xs[] = {-3.4f, 3.4f};
    for (int32 i = 0; i < 2; ++i) {
        ASSERT_NE(gear->GetDetailIcon(i), nullptr);
        EXPECT_NEAR(gear->GetDetailIcon(i)->GetPosition().x, xs[i], kEps);
        EXPECT_NEAR(gear->GetDetailIcon(i)->GetPosition().y, descY - 3.9f, kEps);
    }
    // A new weapon upgrade re-writes the selected slot within a frame.
    g_saveSlot.uPlayerUpgrades = 0x7;
    g_sessionManager.GetLevelState().m_newItem = true;
    Frames(1);
    EXPECT_EQ(gear->CountDetailIcons(), 3);

    // The king's fancy collection: owned 218 and 221 give two lines at 4.0 and 0.8.
    g_saveSlot.uPlayerUpgrades = (1u << (218 - 213)) | (1u << (221 - 213));
    g_saveRecord.uSubMenuTabIndex = 2;
    menu = Build(kPlayerType_Zova);
    ASSERT_NE(menu, nullptr);
    gear = dynamic_cast<GearTabMenu*>(menu->GetPage(2));
    ASSERT_NE(gear, nullptr);
    int32 fancy = -1;
    for (int32 i = 0; i < GearTabMenu::kSlots; ++i) {
        if (gear->GetSlotItem(i) == 227) fancy = i;
    }
    ASSERT_GE(fancy, 0);
    const tbVector3 at = GearTabMenu::SlotPosition(fancy);
    TouchTap(at.x, at.y);
    EXPECT_EQ(gear->GetCurrentSlot(), fancy);
    ASSERT_EQ(gear->CountDetailIcons(), 2);
    const f32 lift = tbPlatform::GetInstance().GetLanguage() == kLanguage_JapaneseKanji ? 0.4f : 0.0f;
    EXPECT_NEAR(gear->GetDetailIcon(0)->GetPosition().y, 4.0f + lift, kEps);
    EXPECT_NEAR(gear->GetDetailIcon(1)->GetPosition().y, 0.8f + lift, kEps);
    EXPECT_STREQ(gear->GetTitleText()->GetText(), " ");
    ASSERT_NE(gear->GetDetailText(1), nullptr);
    EXPECT_NEAR(gear->GetDetailText(1)->GetPosition().y, 0.8f + lift + 0.3f, kEps);
}

TEST_F(TabMenuTest, TheAlchemyTabActsOnlyAfterTheLastTouchEndedAndRefusesUncollectedParts) {
    g_saveSlot.uPlayerPotion = 0;
    TabMenu* menu = Build(kPlayerType_Devove);
    ASSERT_NE(menu, nullptr);
    auto* alchemy = dynamic_cast<AlchemyTabMenu*>(menu->GetPage(0));
    ASSERT_NE(alchemy, nullptr);
    Frames(2);
    ASSERT_TRUE(alchemy->IsVisible());
    // The casing slot (slot 1): never collected, so the touch is refused.
    const tbVector3 casing = alchemy->GetSlotPosition(1);
    m_scope.TakeSounds();
    TouchTap(casing.x, casing.y);
    EXPECT_EQ(alchemy->GetCurrentSlot(), 1);
    EXPECT_EQ(alchemy->GetItemList(), nullptr);
    bool refused = false;
    for (const auto& s : m_scope.TakeSounds()) refused = refused || s.event == AlchemyTabMenu::kSound_Refused;
    EXPECT_TRUE(refused);
    // Collected: the touch opens the kind's list; touches on other slots wait for it.
    g_saveSlot.rPlayerEquipmentCollected[0] = 1;
    TouchTap(casing.x, casing.y);
    EXPECT_NE(alchemy->GetItemList(), nullptr);
    const tbVector3 fuse = alchemy->GetSlotPosition(3);
    TouchTap(fuse.x, fuse.y);
    EXPECT_EQ(alchemy->GetCurrentSlot(), 1) << "ignored while a list is open";
    // A hidden page closes its list.
    TouchTap(10.4f, 10.4f);
    EXPECT_EQ(menu->GetCurrentTab(), 1);
    EXPECT_EQ(alchemy->GetItemList(), nullptr);
    EXPECT_FALSE(alchemy->IsVisible());
}

}  // namespace TabMenuTests
