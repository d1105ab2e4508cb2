// The two-player card menu over a running sample level: the level waits behind the open menu
// (pause state 7, the card menu flag up), is held whole while a match plays (pause state 9) and
// comes back as it was once the players leave.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "cards/CardGameManager.h"
#include "cards/CardInitiation.h"
#include "cards/VantrixMultiplayerMenu.h"
#include "framework/gkWorld.h"
#include "render/tbRenderPass.h"
#include "tbTestFrame.h"
#include "world/tbGameCamera.h"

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
    EXPECT_EQ(passWorld.GetCamera(0), world->GetCamera()) << "the level is drawn through its own camera again";
    ASSERT_TRUE(RunUntil(menu, [&] { return menu.GetStateTime() > Menu::kInputDelay; }));
    menu.OnSecondaryAction(0);
    ASSERT_TRUE(RunUntil(menu, [&] { return menu.IsClosed(); }));
    EXPECT_EQ(world->GetPauseState(), gkWorld::kPause_None);
    EXPECT_FALSE(world->IsCardMenuOpen());
}

// A challenger's match run from the level: the table takes the screen and, back in the level, the
// world's passes look through the level's camera again, so the hero is seen and followed.
TEST_F(VantrixMultiplayerMenuLevel, AChallengersMatchGivesTheLevelItsCameraBack) {
    Enter(13, 40, kFrame);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    tbGameCamera* levelCamera = world->GetCamera();
    ASSERT_NE(levelCamera, nullptr);
    ASSERT_EQ(passWorld.GetCamera(0), levelCamera);
    CardInitiation match(1, nullptr);
    match.Update(0.0f);
    match.Start();
    const auto run = [&](auto done) {
        for (int32 i = 0; i < 600 && !done(); ++i) {
            m_input.Frame(kFrame);
            tbGameFlow::Update(kFrame);
            if (world->GetPauseComponent() != &match) match.Update(kFrame);
        }
        return done();
    };
    ASSERT_TRUE(run([&] { return match.GetManager() != nullptr; }));
    EXPECT_EQ(world->GetPauseState(), gkWorld::kPause_Card);
    EXPECT_NE(passWorld.GetCamera(0), levelCamera) << "the table draws through its own camera";

    match.GetManager()->GetStateMachine().SetState(CardGameManager::kMatchStateLeave);
    ASSERT_TRUE(run([&] { return match.IsDone(); }));
    EXPECT_EQ(world->GetPauseState(), gkWorld::kPause_None);
    EXPECT_EQ(world->GetPauseComponent(), nullptr);
    EXPECT_EQ(passWorld.GetCamera(0), levelCamera);
    EXPECT_EQ(world->GetCamera(), levelCamera);
}

}  // namespace VantrixMultiplayerMenuLevelTests
