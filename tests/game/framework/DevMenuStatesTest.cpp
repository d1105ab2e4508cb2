#include <gtest/gtest.h>

#include "app/tbGameFlow.h"
#include "framework/DevMenuStates.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "tbInputTestScope.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "ui/tbDevMenu.h"
#include "world/tbEnv.h"
#include "world/tbWorld.h"

namespace DevMenuStatesTests {

TEST(DevMenuStates, ReadsTheGameStateTableAndBuildsTheDeveloperMenuWorld) {
    tbInputTestScope input;
    ASSERT_TRUE(input.Ok());
    tbTempFolder folder;
    DevMenuStates states;
    EXPECT_EQ(states.GetCount(), kGameStateCount);
    EXPECT_STREQ(states.GetDisplayName(GAMESTATE_MENU_SPLASH), g_gameStates[GAMESTATE_MENU_SPLASH].displayName);
    EXPECT_STREQ(states.GetCategory(3), "Battle/Gyms");
    EXPECT_STREQ(states.GetDisplayName(-1), "");
    EXPECT_STREQ(states.GetCategory(kGameStateCount), "");
    // The carting gyms and the blank state are listed but build no world.
    EXPECT_TRUE(states.CanEnter(GAMESTATE_PLAINS));
    EXPECT_TRUE(states.CanEnter(GAMESTATE_DEVINIT));
    EXPECT_TRUE(states.CanEnter(GAMESTATE_MENU_TITLE));
    EXPECT_FALSE(states.CanEnter(GAMESTATE_CARTING));
    EXPECT_FALSE(states.CanEnter(GAMESTATE_BLANK));
    EXPECT_FALSE(states.CanEnter(kGameStateCount));

    DevMenuStates::Install();
    tbWorld* world = GameStatePopulator::CreateWorld(kWorldType_DevMenu, "", 0);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetEnvs().GetSize(), 1);
    delete world;
    GameStatePopulator::SetWorldBuilder(kWorldType_DevMenu, nullptr);
    tbDevMenu::SetStates(nullptr);
    tbDevMenu::ResetGlobals();
    tbGameFlow::Reset();
    tbFont::FreeAll();
}

}  // namespace DevMenuStatesTests
