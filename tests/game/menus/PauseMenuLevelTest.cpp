// The sample level entered through the game flow: Escape opens the pause menu that player 0's
// HUD owns, which holds the level; its resume entry gives play back.
#include <gtest/gtest.h>

#include <SDL.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/gkWorld.h"
#include "input/tbInput.h"
#include "menus/PauseMenu.h"
#include "tbTestFrame.h"

namespace PauseMenuLevelTests {

namespace {

using PauseMenuLevelTest = SampleGameTest;

void Frames(tbInputTestScope& input, int32 frames) {
    for (int32 i = 0; i < frames; ++i) {
        input.Frame(kFrame);
        tbGameFlow::Update(kFrame);
    }
}

}  // namespace

TEST_F(PauseMenuLevelTest, EscapeInTheSampleLevelPausesItAndResumeGivesItBack) {
    Enter(13, 40, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), 13);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    Frames(m_input, 30);
    ASSERT_TRUE(world->IsPauseAllowed());
    ASSERT_EQ(world->GetPauseState(), 0);
    m_input.Key(SDL_SCANCODE_ESCAPE, true);
    Frames(m_input, 1);
    m_input.Key(SDL_SCANCODE_ESCAPE, false);
    Frames(m_input, 40);
    EXPECT_EQ(world->GetPauseState(), 1);
    auto* menu = static_cast<PauseMenu*>(world->GetPauseComponent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetContext(), PauseMenu::kContext_Stage);
    EXPECT_EQ(menu->GetState(), PauseMenu::kState_Main);
    menu->OnSelectAction(3);
    Frames(m_input, 40);
    EXPECT_EQ(world->GetPauseState(), 0);
    EXPECT_FALSE(menu->IsOpen());
}

}  // namespace PauseMenuLevelTests
