// The airship's fast travel over the sample tower hub, driven by keys: the worlds reached and
// their wrapping neighbours, a travel to the third world through the game flow, and a close
// that gives the level back and opens again on the world chosen before.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkWorld.h"
#include "maps/MapTravelMenu.h"
#include "framework/CornerCursor.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "tbTestFrame.h"

namespace MapTravelMenuTests {

namespace {

constexpr int32 kOwner = 1;

class MapTravelMenuTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        g_saveSlot.uPlayerType = kPlayerType_Zova;
        Enter(GAMESTATE_TOWER_HUB, 60, kFrame);
        ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_TOWER_HUB);
        ASSERT_NE(World(), nullptr);
    }
    void TearDown() override {
        m_menu.reset();
        SampleGameTest::TearDown();
    }
    MapTravelMenu* Make(uint32 mapReached) {
        g_saveSlot.uMapReached = mapReached;
        m_menu.reset(new MapTravelMenu());
        return m_menu.get();
    }
    /// One frame of the game and of the menu, which its owner updates while the level runs on.
    void Frames(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(kFrame);
            tbGameFlow::Update(kFrame);
            if (m_menu) m_menu->Update(kFrame);
        }
    }
    void Press(int32 scancode) {
        m_input.Key(scancode, true);
        Frames(1);
        m_input.Key(scancode, false);
        Frames(2);
    }
    void OpenMenu() {
        m_menu->Open(&m_owner);
        for (int32 i = 0; i < 120 && m_menu->GetState() != MapTravelMenu::kState_Choosing; ++i) Frames(1);
        ASSERT_EQ(m_menu->GetState(), MapTravelMenu::kState_Choosing);
        Frames(1);
    }
    uint32 IdOf(const char* name) const { return tbHash::HashString(name); }
    std::unique_ptr<MapTravelMenu> m_menu;
    int32 m_owner = kOwner;
};

TEST_F(MapTravelMenuTest, ListsTheWorldsReachedWithWrappingNeighbours) {
    const struct {
        uint32 reached;
        int32 count;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {7, 4}, {0xffffffffu, 4}};
    for (const auto& c : cases) {
        MapTravelMenu* menu = Make(c.reached);
        EXPECT_EQ(menu->GetCount(), c.count) << c.reached;
        OpenMenu();
        EXPECT_EQ(World()->GetPauseState(), MapTravelMenu::kPauseState);
        EXPECT_EQ(World()->GetPauseComponent(), menu);
        EXPECT_TRUE(World()->IsShopOpen());
        tbMenuManager* manager = menu->GetMenuManager();
        ASSERT_NE(manager, nullptr);
        for (int32 i = 0; i < 4; ++i) EXPECT_EQ(menu->GetItem(i) != nullptr, i < c.count) << c.reached << " item " << i;
        if (c.count == 1) {
            tbMenuAction* action = manager->FindActionById(IdOf("item_00"));
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->GetTarget(kMenuInput_Left), IdOf("item_00"));
            EXPECT_EQ(action->GetTarget(kMenuInput_Right), IdOf("item_00"));
        }
        if (c.count == 4) {
            EXPECT_EQ(manager->FindActionById(IdOf("item_00"))->GetTarget(kMenuInput_Left), IdOf("item_30"));
            EXPECT_EQ(manager->FindActionById(IdOf("item_30"))->GetTarget(kMenuInput_Right), IdOf("item_00"));
            ASSERT_NE(menu->GetTitleText(), nullptr);
            EXPECT_STREQ(menu->GetTitleText()->GetText(), "FIRST MAP");
        }
        // The first selection is the menu's own: it makes no move sound.
        EXPECT_EQ(menu->GetMoveSoundCount(), 0);
        // With nothing listed, select does nothing and the menu still closes.
        if (c.count == 0) {
            Press(SDL_SCANCODE_K);
            EXPECT_FALSE(tbGameFlow::IsChangingState());
        }
        Press(SDL_SCANCODE_J);
        for (int32 i = 0; i < 120 && !menu->IsClosed(); ++i) Frames(1);
        EXPECT_TRUE(menu->IsClosed()) << c.reached;
        EXPECT_EQ(World()->GetPauseState(), gkWorld::kPause_None);
        m_menu.reset();
    }
}

TEST_F(MapTravelMenuTest, TravelToTheThirdWorldAsksTheFlowForTheMap) {
    g_sessionManager.GetJoinRecord(0).m_word7 = -1;
    MapTravelMenu* menu = Make(4);
    OpenMenu();
    EXPECT_EQ(menu->GetOwner(), &m_owner);
    Press(SDL_SCANCODE_RIGHT);
    Press(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(menu->GetChoice(), 2);
    EXPECT_EQ(menu->GetMoveSoundCount(), 2);
    // The brackets keep their size on the destination they moved to.
    ASSERT_NE(menu->GetCursor(), nullptr);
    EXPECT_FLOAT_EQ(menu->GetCursor()->GetHalfSize().x, 1.6f);
    EXPECT_FLOAT_EQ(menu->GetCursor()->GetHalfSize().y, 1.6f);
    EXPECT_STREQ(menu->GetTitleText()->GetText(), "THIRD MAP");
    m_input.Key(SDL_SCANCODE_K, true);
    Frames(1);
    m_input.Key(SDL_SCANCODE_K, false);
    EXPECT_EQ(menu->GetLastSound(), 78);
    EXPECT_EQ(g_sessionManager.GetJoinRecord(0).m_word7, 2);
    EXPECT_TRUE(tbGameFlow::IsChangingState());
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_LEVELMAP);
    // The menu waits in its choosing state while the flow changes.
    EXPECT_EQ(menu->GetState(), MapTravelMenu::kState_Choosing);
}

TEST_F(MapTravelMenuTest, CloseGivesTheLevelBackAndReopensOnTheWorldChosen) {
    MapTravelMenu* menu = Make(3);
    EXPECT_TRUE(menu->IsClosed());
    OpenMenu();
    Press(SDL_SCANCODE_LEFT);
    ASSERT_EQ(menu->GetChoice(), 2) << "left of the first wraps to the last";
    m_input.Key(SDL_SCANCODE_J, true);
    Frames(1);
    m_input.Key(SDL_SCANCODE_J, false);
    EXPECT_EQ(menu->GetLastSound(), 77);
    EXPECT_FALSE(menu->IsClosed()) << "the frames shrink first";
    for (int32 i = 0; i < 120 && !menu->IsClosed(); ++i) Frames(1);
    ASSERT_TRUE(menu->IsClosed());
    EXPECT_EQ(menu->GetMenuManager(), nullptr);
    EXPECT_EQ(World()->GetPauseState(), gkWorld::kPause_None);
    EXPECT_EQ(World()->GetPauseComponent(), nullptr);
    EXPECT_FALSE(World()->IsShopOpen());
    EXPECT_FALSE(tbGameFlow::IsChangingState());

    const int32 sounds = menu->GetMoveSoundCount();
    OpenMenu();
    EXPECT_EQ(menu->GetChoice(), 2);
    EXPECT_EQ(menu->GetLastSelection(), IdOf("item_20"));
    EXPECT_EQ(menu->GetMoveSoundCount(), sounds) << "the reselection is silent";
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(menu->GetChoice(), 0);
    EXPECT_EQ(menu->GetMoveSoundCount(), sounds + 1);
}

}  // namespace

}  // namespace MapTravelMenuTests
