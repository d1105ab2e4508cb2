// The figure save stop: it passes straight on to the level map, and while another change of
// the game flow is under way it keeps asking until the flow takes its request.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "frontend/FiglinkEnv.h"
#include "render/tbRenderPass.h"

namespace {

constexpr f32 kStep = 1.0f / 60.0f;

class FiglinkEnvTest : public SampleGameTest {};

TEST_F(FiglinkEnvTest, PassesOnToTheLevelMap) {
    Enter(GAMESTATE_MENU_CALIBRATE, 60, kStep);
    tbGameFlow::ChangeState(GAMESTATE_MENU_FIGLINKSAVE, 0, 0, 0.0f, 0.0f, 0.0f);
    RunUntil(GAMESTATE_MENU_LEVELMAP, 400, kStep);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_LEVELMAP);
    EXPECT_EQ(tbGameFlow::GetPreviousState(), GAMESTATE_MENU_FIGLINKSAVE);
}

TEST_F(FiglinkEnvTest, KeepsAskingWhileAnotherChangeRuns) {
    Enter(GAMESTATE_MENU_CALIBRATE, 60, kStep);
    tbRenderPass::SetScreenClearColor(0xFF123456u);
    {
        FiglinkEnv stop;
        EXPECT_EQ(tbRenderPass::GetScreenClearColor(), 0xFF000000u);
        ASSERT_EQ(tbGameFlow::ChangeState(GAMESTATE_MENU_SOUNDTEST, 6, 5, 0.5f, 0.5f), 1);
        for (int32 i = 0; i < 5; ++i) stop.Update(kStep);
        EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_SOUNDTEST) << "no second transition";
        for (int32 i = 0; i < 200 && tbGameFlow::IsChangingState(); ++i) tbGameFlow::Update(kStep);
        ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_SOUNDTEST);
        stop.Update(kStep);
        EXPECT_TRUE(tbGameFlow::IsChangingState());
        EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_LEVELMAP);
        tbRenderPass::SetScreenClearColor(0xFF123456u);
    }
    EXPECT_EQ(tbRenderPass::GetScreenClearColor(), 0xFF000000u) << "leaves the clear colour black";
    RunUntil(GAMESTATE_MENU_LEVELMAP, 400, kStep);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_LEVELMAP);
}

}  // namespace
