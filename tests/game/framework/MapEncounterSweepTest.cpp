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
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "combat/CombatCore.h"
#include "enemies/EnemyEntity.h"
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
        // An encounter's warp waits for its foe: here he is beaten outright.
        {
            tbListIterator it(Screen()->GetRegistry(gkEnv::kRegistry_Enemies));
            while (tbActor* actor = it.NextItem<tbActor>()) {
                if (auto* enemy = dynamic_cast<EnemyEntity*>(actor)) enemy->GetCombat().SetDead(true);
            }
        }
        EXPECT_FALSE(Warp::AnyEnemyStanding(Screen()));
        // Standing where the walk across the floor ends, under the warp, he is inside it.
        MoveHero(hero, tbVector3(warps[0]->GetPosition().x, hero->GetPosition().y + 0.2f, 0.0f));
        for (int32 i = 0; i < 600 && tbGameFlow::GetState() == state; ++i) StepFrames(1);
        EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MENU_LEVELMAP));
    }
}

// With the keyboard as his controller, a hero who holds right from where he lands in a bonus
// stop walks the floor to the warp: nothing in the room stops him short of it.
TEST_F(MapEncounterSweepTest, HoldingRightWalksTheHeroOutToHisMap) {
    LoadMenuAssets();
    tbActor* hero = EnterWithFirstHero(GAMESTATE_BONUS_1);
    ASSERT_NE(hero, nullptr) << m_log.Text();
    auto* player = dynamic_cast<gkEnvPlayer*>(hero);
    ASSERT_NE(player, nullptr);
    for (int32 i = 0; i < 300 && !player->IsOnGround(); ++i) StepFrames(1);
    ASSERT_TRUE(player->IsOnGround());
    m_input.Key(SDL_SCANCODE_RIGHT, true);
    int32 frames = 0;
    for (; frames < 60 * 10 && tbGameFlow::GetState() == int32(GAMESTATE_BONUS_1); ++frames) Frame();
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MENU_LEVELMAP)) << frames;
}

// The map marks an encounter lost before it enters it; only the stage clear turns the record
// into a win. From the keys alone the hero strikes down the beetle in his way, the warp, shut
// while it stood, opens, and he leaves with the encounter won.
TEST_F(MapEncounterSweepTest, StrikingDownTheFoeWinsTheEncounterForTheMap) {
    constexpr SDL_Scancode kStrikeKey = SDL_SCANCODE_J;
    LoadMenuAssets();
    StageResultRecord& record = g_sessionManager.GetStageResult();
    record.m_kind = StageResultRecord::kEncounterStarted;  // lost unless the encounter is won
    tbActor* hero = EnterWithFirstHero(GAMESTATE_ENCOUNTER_01);
    ASSERT_NE(hero, nullptr) << m_log.Text();
    auto* player = dynamic_cast<gkEnvPlayer*>(hero);
    ASSERT_NE(player, nullptr);
    for (int32 i = 0; i < 300 && !player->IsOnGround(); ++i) StepFrames(1);
    ASSERT_TRUE(Warp::AnyEnemyStanding(Screen())) << "the room has a foe";
    const std::vector<Warp*> warps = All<Warp>(Screen(), Warp::kTypeKey);
    ASSERT_EQ(warps.size(), 1u);

    // While the foe stands the warp holds the hero.
    const tbVector3 start = hero->GetPosition();
    MoveHero(hero, tbVector3(warps[0]->GetPosition().x, start.y + 0.2f, 0.0f));
    StepFrames(120);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENCOUNTER_01));
    MoveHero(hero, start);
    StepFrames(2);

    int32 frames = 0;
    for (; frames < 60 * 20 && Warp::AnyEnemyStanding(Screen()) && tbGameFlow::GetState() == int32(GAMESTATE_ENCOUNTER_01);
         ++frames) {
        m_input.Key(SDL_SCANCODE_RIGHT, frames % 40 < 20);
        m_input.Key(kStrikeKey, frames % 10 < 2);
        Frame();
    }
    m_input.Key(kStrikeKey, false);
    EXPECT_FALSE(Warp::AnyEnemyStanding(Screen())) << "the foe still stands after " << frames << " frames";
    m_input.Key(SDL_SCANCODE_RIGHT, true);
    for (int32 i = 0; i < 60 * 10 && record.m_kind != StageResultRecord::kEncounterWon &&
                      tbGameFlow::GetState() == int32(GAMESTATE_ENCOUNTER_01);
         ++i) {
        Frame();
    }
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    EXPECT_EQ(record.m_kind, int32(StageResultRecord::kEncounterWon)) << "the map would take the encounter for lost";
    for (int32 i = 0; i < 60 * 10 && tbGameFlow::GetState() == int32(GAMESTATE_ENCOUNTER_01); ++i) Frame();
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MENU_LEVELMAP));
}

}  // namespace

}  // namespace MapEncounterSweepTests
