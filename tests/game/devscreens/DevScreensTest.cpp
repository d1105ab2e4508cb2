// The menu world builds the developer and checklist screens for their states in place of the
// plain name screen; each draws, updates and goes without an assertion. The developer-menu
// world is the game's own menu.
#include <gtest/gtest.h>

#include <SDL.h>

#include "MenuTestScope.h"
#include "app/tbGameFlow.h"
#include "devscreens/AchievementsEnv.h"
#include "devscreens/DevScreens.h"
#include "devscreens/MoneyTotalEnv.h"
#include "devscreens/NetworkCommunityEnv.h"
#include "devscreens/PaletteTestEnv.h"
#include "devscreens/RivalUtilEnv.h"
#include "devscreens/gkDevMenu.h"
#include "framework/DevMenuStates.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/MenuWorld.h"
#include "framework/StateNameEnv.h"
#include "framework/TextTagTables.h"
#include "menus/TabMenu.h"
#include "render/tbRenderPass.h"
#include "tbLogCapture.h"
#include "text/tbTextComponent.h"
#include "text/tbTextFormatter.h"
#include "world/tbWorld.h"

namespace DevScreensTests {

namespace {

int32 NoWorlds(int32, int32) { return 0; }

void GoTo(int32 state) {
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f);
    for (int32 i = 0; i < 600 && (tbGameFlow::IsChangingState() || tbGameFlow::HasTransition()); ++i)
        tbGameFlow::Update(MenuTestScope::kStep);
}

tbEnv* FirstEnv(const tbWorld& world) {
    const tbListNode* node = world.GetEnvs().GetHead();
    return node ? node->Get<tbEnv>() : nullptr;
}

class DevScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        tbGameFlow::SetWorldFactory(&NoWorlds);
        DevScreens::Register();
        g_namedColors = g_textColorNames;
    }
    void TearDown() override {
        g_namedColors = nullptr;
        MenuWorld::SetScreenBuilder(nullptr);
        GameStatePopulator::SetWorldBuilder(kWorldType_DevMenu, nullptr);
        PaletteTestEnv::ResetRemembered();
    }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(DevScreensTest, TheMenuWorldBuildsEachScreenForItsState) {
    const struct {
        int32 state;
        bool (*is)(tbEnv*);
    } cases[] = {
        {GAMESTATE_MENU_ACHIEVEMENTS, [](tbEnv* e) { return dynamic_cast<AchievementsEnv*>(e) != nullptr; }},
        {GAMESTATE_MONEY_TOTALS,
         [](tbEnv* e) {
             auto* m = dynamic_cast<MoneyTotalEnv*>(e);
             return m && m->GetMode() == MoneyTotalEnv::kMode_Money;
         }},
        {GAMESTATE_RIROZUDO_ID,
         [](tbEnv* e) {
             auto* m = dynamic_cast<MoneyTotalEnv*>(e);
             return m && m->GetMode() == MoneyTotalEnv::kMode_TreasureIds;
         }},
        {GAMESTATE_CARD_TOTALS,
         [](tbEnv* e) {
             auto* m = dynamic_cast<MoneyTotalEnv*>(e);
             return m && m->GetMode() == MoneyTotalEnv::kMode_Cards;
         }},
        {GAMESTATE_NETWORK_COMMUNITY,
         [](tbEnv* e) {
             auto* n = dynamic_cast<NetworkCommunityEnv*>(e);
             return n && n->GetTabMenu() && n->GetTabMenu()->GetTabCount() == 2;
         }},
        {GAMESTATE_PALETTE_TEST, [](tbEnv* e) { return dynamic_cast<PaletteTestEnv*>(e) != nullptr; }},
        {GAMESTATE_RIVAL_UTIL, [](tbEnv* e) { return dynamic_cast<RivalUtilEnv*>(e) != nullptr; }},
        {GAMESTATE_STATS, [](tbEnv* e) { return dynamic_cast<StateNameEnv*>(e) != nullptr; }},
    };
    for (const auto& c : cases) {
        GoTo(c.state);
        ASSERT_EQ(tbGameFlow::GetState(), c.state);
        tbLogCapture log;
        {
            MenuWorld world(0);
            tbEnv* env = FirstEnv(world);
            ASSERT_NE(env, nullptr) << c.state;
            EXPECT_TRUE(c.is(env)) << c.state;
            for (int32 i = 0; i < 10; ++i) {
                m_scope.Frame();
                world.Update(MenuTestScope::kStep);
            }
            m_scope.Draw({&passHud, &passWorld, &passMenu, &passScreenOverlay});
            // The card totals show only their header of colour-name spans without card data.
            if (c.state != GAMESTATE_CARD_TOTALS) {
                EXPECT_GT(m_scope.CountLit(-20.0f, -12.0f, 20.0f, 12.0f), 20) << "state " << c.state << " draws";
            }
        }
        EXPECT_FALSE(log.Contains("tbAssert")) << c.state;
        tbRenderPass::SetScreenClearColor(0xff000000u);
    }
    // Every pass the checklist hid is back once it has gone.
    EXPECT_TRUE(passHud.IsEnabled());
    EXPECT_TRUE(passWorld.IsEnabled());
}

TEST_F(DevScreensTest, TheDeveloperMenuWorldIsTheGamesMenuAndKeepsItOverTheEngines) {
    DevMenuStates::Install();
    tbWorld* world = GameStatePopulator::CreateWorld(kWorldType_DevMenu, "", 0);
    ASSERT_NE(world, nullptr);
    EXPECT_NE(dynamic_cast<gkDevMenu*>(FirstEnv(*world)), nullptr);
    delete world;
    tbDevMenu::SetStates(nullptr);
    tbDevMenu::ResetGlobals();
}

TEST_F(DevScreensTest, F4OnTheChecklistResendsAndShowsItsProgress) {
    AchievementsEnv env(false);
    EXPECT_STREQ(env.GetStatus()->GetText(), "F4: send the feats again");
    m_scope.Key(SDL_SCANCODE_F4, true);
    m_scope.Frame();
    env.Update(MenuTestScope::kStep);
    m_scope.Key(SDL_SCANCODE_F4, false);
    EXPECT_TRUE(env.GetResync().IsRunning() || env.GetResync().GetStatusKey() != nullptr);
    EXPECT_EQ(m_scope.TakeSounds().back().event, AchievementResync::kSyncSoundEvent);
    for (int32 i = 0; i < 600 && env.GetResync().IsRunning(); ++i) {
        m_scope.Frame();
        env.Update(MenuTestScope::kStep);
    }
    EXPECT_FALSE(env.GetResync().IsRunning());
}

}  // namespace DevScreensTests
