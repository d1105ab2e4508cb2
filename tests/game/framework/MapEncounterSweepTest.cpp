// The first hero's bonus stops and map encounters over the sample data, entered through the
// game's own state flow: each loads with nothing missing, its hero lands and stands on the
// floor, the one warp stands at the room's far end, and a hero who walks into it is taken back
// to his map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "objects/Warp.h"
#include "tbSampleMapEncounters.h"

namespace MapEncounterSweepTests {

namespace {

class MapEncounterSweepTest : public SampleGameTest {};

TEST_F(MapEncounterSweepTest, EachPlaceLoadsWholeAndItsWarpTakesTheHeroBackToHisMap) {
    const std::vector<int32> states = tbSampleMapEncounters::States();
    ASSERT_EQ(states.size(), 5u);
    for (const int32 state : states) {
        SCOPED_TRACE(g_gameStates[state].shortName);
        m_log.Clear();
        tbActor* hero = EnterWithFirstHero(state);
        ASSERT_EQ(tbGameFlow::GetState(), state);
        for (const char* line : {"is missing", "could not be read", "did not load"}) {
            EXPECT_EQ(m_log.Text().find(line), std::string::npos) << m_log.Text();
        }
        ASSERT_NE(hero, nullptr) << m_log.Text();
        auto* player = dynamic_cast<gkEnvPlayer*>(hero);
        ASSERT_NE(player, nullptr);
        for (int32 i = 0; i < 300 && !player->IsOnGround(); ++i) StepFrames(1);
        EXPECT_TRUE(player->IsOnGround()) << hero->GetPosition().x << "," << hero->GetPosition().y;
        EXPECT_NEAR(hero->GetPosition().x, tbSampleMapEncounters::kStartX, 1.0f);

        const std::vector<Warp*> warps = All<Warp>(Screen(), Warp::kTypeKey);
        ASSERT_EQ(warps.size(), 1u);
        EXPECT_TRUE(warps[0]->CanLeave());
        EXPECT_GT(warps[0]->GetPosition().x - hero->GetPosition().x, 2.0f * Warp::kHalfX) << "he starts outside it";
        // Standing where the walk across the floor ends, under the warp, he is inside it.
        MoveHero(hero, tbVector3(warps[0]->GetPosition().x, hero->GetPosition().y + 0.2f, 0.0f));
        for (int32 i = 0; i < 600 && tbGameFlow::GetState() == state; ++i) StepFrames(1);
        EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MENU_LEVELMAP));
    }
}

// With the keyboard as his controller, a hero who holds right from where he lands walks the
// floor to the warp: nothing in the room stops him short of it.
TEST_F(MapEncounterSweepTest, HoldingRightWalksTheHeroOutToHisMap) {
    LoadMenuAssets();
    tbActor* hero = EnterWithFirstHero(GAMESTATE_ENCOUNTER_01);
    ASSERT_NE(hero, nullptr) << m_log.Text();
    auto* player = dynamic_cast<gkEnvPlayer*>(hero);
    ASSERT_NE(player, nullptr);
    for (int32 i = 0; i < 300 && !player->IsOnGround(); ++i) StepFrames(1);
    ASSERT_TRUE(player->IsOnGround());
    m_input.Key(SDL_SCANCODE_RIGHT, true);
    int32 frames = 0;
    for (; frames < 60 * 10 && tbGameFlow::GetState() == int32(GAMESTATE_ENCOUNTER_01); ++frames) Frame();
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MENU_LEVELMAP)) << frames;
}

}  // namespace

}  // namespace MapEncounterSweepTests
