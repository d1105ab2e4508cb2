// The two-player card menu over a running sample level: the level waits behind the open menu
// (pause state 7, the card menu flag up), is held whole while a match plays (pause state 9) and
// comes back as it was once the players leave.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "cards/CardGameManager.h"
#include "cards/VantrixMultiplayerMenu.h"
#include "framework/gkWorld.h"
#include "tbTestFrame.h"

namespace VantrixMultiplayerMenuLevelTests {

namespace {

using Menu = VantrixMultiplayerMenu;

class VantrixMultiplayerMenuLevel : public SampleGameTest {
protected:
    /// Frames of the game; the menu's owner updates it while the level runs, the world while
    /// it holds the level for the menu.
    template <typename F>
    bool RunUntil(Menu& menu, F done, int32 limit = 300) {
        for (int32 i = 0; i < limit && !done(); ++i) {
            m_input.Frame(kFrame);
            tbGameFlow::Update(kFrame);
            if (World()->GetPauseState() != gkWorld::kPause_Card) menu.Update(kFrame);
        }
        return done();
    }
};

}  // namespace

TEST_F(VantrixMultiplayerMenuLevel, TheLevelWaitsBehindTheMenuAndComesBackWhole) {
    Enter(13, 40, kFrame);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    Menu menu;
    menu.Open();
    EXPECT_EQ(world->GetPauseState(), gkWorld::kPause_Travel);
    EXPECT_EQ(world->GetPauseComponent(), &menu);
    const auto browsing = [&] { return menu.GetState() == Menu::kState_Browsing && !menu.IsStatePending(); };
    ASSERT_TRUE(RunUntil(menu, browsing));
    EXPECT_TRUE(world->IsCardMenuOpen());
    ASSERT_TRUE(RunUntil(menu, [&] { return menu.GetStateTime() > Menu::kInputDelay; }));

    menu.OnSelectAction(0);
    ASSERT_TRUE(RunUntil(menu, [&] { return menu.GetMatch() != nullptr; }));
    EXPECT_EQ(world->GetPauseState(), gkWorld::kPause_Card);
    EXPECT_EQ(world->GetPauseComponent(), &menu);

    menu.GetMatch()->GetStateMachine().SetState(CardGameManager::kMatchStateLeave);
    ASSERT_TRUE(RunUntil(menu, browsing));
    EXPECT_EQ(menu.GetMatch(), nullptr);
    ASSERT_TRUE(RunUntil(menu, [&] { return menu.GetStateTime() > Menu::kInputDelay; }));
    menu.OnSecondaryAction(0);
    ASSERT_TRUE(RunUntil(menu, [&] { return menu.IsClosed(); }));
    EXPECT_EQ(world->GetPauseState(), gkWorld::kPause_None);
    EXPECT_FALSE(world->IsCardMenuOpen());
}

}  // namespace VantrixMultiplayerMenuLevelTests
