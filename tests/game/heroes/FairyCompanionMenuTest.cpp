// The developer menu's companion option: the one place that writes the session's companion
// campaign, which the heroes read when they build their companion.
#include <gtest/gtest.h>
#include <SDL.h>

#include <memory>
#include <string>

#include "MenuTestScope.h"
#include "app/tbGameFlow.h"
#include "devscreens/gkDevMenu.h"
#include "devscreens/gkDevMenuOption.h"
#include "framework/DevMenuStates.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "text/tbTextComponent.h"

namespace FairyCompanionMenuTests {

namespace {

int32 NoWorlds(int32, int32) { return 0; }

}  // namespace

TEST(FairyCompanionMenuTest, TheCompanionKeyStepsTheSessionCampaignRound) {
    MenuTestScope scope;
    ASSERT_TRUE(scope.Ok()) << scope.Error();
    DevMenuStates states;
    tbDevMenu::SetStates(&states);
    tbDevMenu::ResetGlobals();
    tbGameFlow::SetWorldFactory(&NoWorlds);
    gkDevMenu::SetDisplay(gkDevMenu::kPage_Story);
    g_saveManager.ClearActiveSlot();
    g_sessionManager.SetCompanionCampaign(3);
    {
        auto menu = std::make_unique<gkDevMenu>();
        auto frame = [&] {
            scope.Frame();
            menu->Update(MenuTestScope::kStep);
        };
        frame();
        gkDevMenuOption* option = menu->GetCompanionOption();
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->GetValue(), 3) << "the menu opens on the session's word";
        const int32 expected[] = {4, 0, 1, 2, 3};
        for (int32 campaign : expected) {
            scope.Key(SDL_SCANCODE_F, true);
            frame();
            scope.Key(SDL_SCANCODE_F, false);
            frame();
            EXPECT_EQ(g_sessionManager.GetCompanionCampaign(), campaign);
            EXPECT_EQ(option->GetValue(), campaign);
        }
        option->SetValue(0);
        EXPECT_STREQ(option->GetValueText()->GetText(), "None");
        EXPECT_EQ(g_sessionManager.GetCompanionCampaign(), 0);
    }
    tbDevMenu::SetStates(nullptr);
    tbDevMenu::ResetGlobals();
}

}  // namespace FairyCompanionMenuTests
