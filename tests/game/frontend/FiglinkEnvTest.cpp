// The figure save stop: it passes straight on to the level map, and while another change of
// the game flow is under way it keeps asking until the flow takes its request.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "frontend/FiglinkEnv.h"
#include "render/tbRenderPass.h"
#include "tbTestFrame.h"

namespace FiglinkEnvTests {

namespace {

class FiglinkEnvTest : public SampleGameTest {};

TEST_F(FiglinkEnvTest, PassesOnToTheLevelMap) {
    Enter(GAMESTATE_MENU_CALIBRATE, 60, kFrame);
    tbGameFlow::ChangeState(GAMESTATE_MENU_FIGLINKSAVE, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    RunUntil(GAMESTATE_MENU_LEVELMAP, 400, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_LEVELMAP);
    EXPECT_EQ(tbGameFlow::GetPreviousState(), GAMESTATE_MENU_FIGLINKSAVE);
}

TEST_F(FiglinkEnvTest, KeepsAskingWhileAnotherChangeRuns) {
    Enter(GAMESTATE_MENU_CALIBRATE, 60, kFrame);
    tbRenderPass::SetScreenClearColor(0xFF123456u);
    {
        FiglinkEnv stop;
        EXPECT_EQ(tbRenderPass::GetScreenClearColor(), 0xFF000000u);
        ASSERT_EQ(tbGameFlow::ChangeState(GAMESTATE_MENU_SOUNDTEST, kTransition_SidesOpen, kTransition_SidesClose, 0.5f,
                                          0.5f),
                  1);
        for (int32 i = 0; i < 5; ++i) stop.Update(kFrame);
        EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_SOUNDTEST) << "no second transition";
        for (int32 i = 0; i < 200 && tbGameFlow::IsChangingState(); ++i) tbGameFlow::Update(kFrame);
        ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_SOUNDTEST);
        stop.Update(kFrame);
        EXPECT_TRUE(tbGameFlow::IsChangingState());
        EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_LEVELMAP);
        tbRenderPass::SetScreenClearColor(0xFF123456u);
    }
    EXPECT_EQ(tbRenderPass::GetScreenClearColor(), 0xFF000000u) << "leaves the clear colour black";
    RunUntil(GAMESTATE_MENU_LEVELMAP, 400, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_LEVELMAP);
}

}  // namespace

}  // namespace FiglinkEnvTests
