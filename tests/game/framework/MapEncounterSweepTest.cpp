// The map's bonus stops and encounters over the sample data, entered through the game's own
// state flow with the hero whose map leads there: each loads with nothing missing, its hero
// lands on the floor, the foes its name promises stand in the room, and once they are down the
// one warp takes the hero who walks into it back to his map with the encounter won.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "combat/CombatCore.h"
#include "bosses/BigGhost.h"
#include "bosses/BoltBoss.h"
#include "bosses/DoderUvedirBoss.h"
#include "bosses/RirozudoRuzezeBoss.h"
#include "bosses/ZadorazirOdaderBoss.h"
#include "bosses/ZidizoDovazuBoss.h"
#include "enemies/AmphibianEnemy.h"
#include "enemies/BeetleHopper.h"
#include "enemies/EnemyEntity.h"
#include "enemies/HorseHopper.h"
#include "framework/SaveData.h"
#include "objects/Warp.h"
#include "tbSampleMapEncounters.h"

namespace MapEncounterSweepTests {

namespace {

class MapEncounterSweepTest : public SampleGameTest {};

/// A map stop, the hero who enters it and the foes its name promises (none in a bonus stop).
struct Stop {
    int32 state;
    uint32 hero;
    std::vector<int32> foes;
};

const Stop kStops[] = {
    {GAMESTATE_BONUS_1, kPlayerType_Gorvin, {}},
    {GAMESTATE_BONUS_2, kPlayerType_Gorvin, {}},
    {GAMESTATE_ENCOUNTER_FENMOK_RUZEZE, kPlayerType_Gorvin, {DoderUvedirBoss::kTypeKey}},
    {GAMESTATE_ENCOUNTER_01, kPlayerType_Gorvin, {BeetleHopper::kTypeKey, HorseHopper::kTypeKey}},
    {GAMESTATE_ENCOUNTER_02, kPlayerType_Gorvin, {AmphibianEnemy::kTypeKey, HorseHopper::kTypeKey}},
    {GAMESTATE_ZVK_ENCOUNTER_BOLT, kPlayerType_Zova, {BoltBoss::kTypeKey}},
    {GAMESTATE_ZVK_ENCOUNTER_GHOST, kPlayerType_Zova, {BigGhost::kTypeKey}},
    {GAMESTATE_ZVK_ENCOUNTER_RIROZUDO, kPlayerType_Zova, {RirozudoRuzezeBoss::kTypeKey}},
    {GAMESTATE_ZVK_ENCOUNTER_PUMBIS, kPlayerType_Zova, {ZidizoDovazuBoss::kTypeKey}},
    {GAMESTATE_ZVK_ENCOUNTER_WAMSEL, kPlayerType_Zova, {ZadorazirOdaderBoss::kTypeKey}},
};

TEST_F(MapEncounterSweepTest, EachStopHoldsItsFoesAndBeatingThemOpensTheWarpBackToTheMap) {
    ASSERT_EQ(tbSampleMapEncounters::States().size(), 5u);
    const uint32 savedHero = g_saveSlot.uPlayerType;
    for (const Stop& stop : kStops) {
        const int32 state = stop.state;
        SCOPED_TRACE(g_gameStates[state].shortName);
        m_log.Clear();
        StageResultRecord& record = g_sessionManager.GetStageResult();
        record.m_kind = 2;  // what the map leaves on the way in: lost unless cleared
        g_saveSlot.uPlayerType = stop.hero;
        g_sessionManager.SetPlayersHero();
        tbActor* hero = EnterWithHero(state, stop.hero);
        ASSERT_EQ(tbGameFlow::GetState(), state);
        for (const char* line : {"is missing", "could not be read", "did not load"}) {
            EXPECT_EQ(m_log.Text().find(line), std::string::npos) << m_log.Text();
        }
        ASSERT_NE(hero, nullptr) << m_log.Text();
        auto* player = dynamic_cast<gkEnvPlayer*>(hero);
        ASSERT_NE(player, nullptr);
        for (int32 i = 0; i < 300 && !player->IsOnGround(); ++i) StepFrames(1);
        EXPECT_TRUE(player->IsOnGround()) << hero->GetPosition().x << "," << hero->GetPosition().y;

        const std::vector<Warp*> warps = All<Warp>(Screen(), Warp::kTypeKey);
        ASSERT_EQ(warps.size(), 1u);
        EXPECT_TRUE(warps[0]->CanLeave());
        EXPECT_GT(std::fabs(warps[0]->GetPosition().x - hero->GetPosition().x), 2.0f * Warp::kHalfX)
            << "he starts outside it";
        // The foes it is named for stand in the room, and nothing else keeps the warp shut once
        // they are down.
        std::vector<tbActor*> foes;
        for (const int32 type : stop.foes) {
            const std::vector<tbActor*> found = FindAll(Screen(), type);
            EXPECT_FALSE(found.empty()) << "no foe of type " << type;
            foes.insert(foes.end(), found.begin(), found.end());
        }
        EXPECT_EQ(Warp::AnyEnemyStanding(Screen()), !stop.foes.empty());
        for (tbActor* foe : foes) {
            if (auto* enemy = dynamic_cast<EnemyEntity*>(foe)) enemy->GetCombat().SetDead(true);
        }
        EXPECT_FALSE(Warp::AnyEnemyStanding(Screen()));
        // Standing on the floor under the warp, he is inside it.
        MoveHero(hero, warps[0]->GetPosition());
        bool won = false;
        for (int32 i = 0; i < 600 && tbGameFlow::GetState() == state; ++i) {
            StepFrames(1);
            won = won || record.m_kind == StageResultRecord::kEncounterWon;
        }
        EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MENU_LEVELMAP));
        if (!stop.foes.empty()) {
            EXPECT_TRUE(won) << "the map would take it for lost";
        }
    }
    g_saveSlot.uPlayerType = savedHero;
}

// Beaten by the king, the wamsel enters his deck afresh: the encounter's level then holds no
// second fight, and its exit lets the king out.
TEST_F(MapEncounterSweepTest, TheKingsArenasShowABackdropBehindHim) {
    const uint32 savedHero = g_saveSlot.uPlayerType;
    for (const Stop& stop : kStops) {
        if (stop.hero != kPlayerType_Zova) continue;
        SCOPED_TRACE(g_gameStates[stop.state].shortName);
        g_saveSlot.uPlayerType = stop.hero;
        g_sessionManager.SetPlayersHero();
        tbActor* hero = EnterWithHero(stop.state, stop.hero);
        ASSERT_NE(hero, nullptr);
        StepFrames(2);
        RenderFrame();
        // The open air above him and towards the room's middle: nothing there may be left near
        // black (every channel dark), as the level's clear colour is.
        const auto dark = [](uint32 c) {
            return (c & 0xFF) < 0x30 && ((c >> 8) & 0xFF) < 0x30 && ((c >> 16) & 0xFF) < 0x30;
        };
        const tbVector3 at = hero->GetPosition();
        const f32 inwards = at.x < 0.0f ? 1.0f : -1.0f;
        int32 black = 0, points = 0;
        for (f32 dy = 1.0f; dy <= 5.0f; dy += 0.5f) {
            for (f32 dx = 0.0f; dx <= 6.0f; dx += 0.5f, ++points) {
                if (dark(DrawnColour(tbVector3(at.x + inwards * dx, at.y + dy, at.z)))) ++black;
            }
        }
        EXPECT_EQ(black, 0) << "of " << points << " points around " << at.x << "," << at.y;
    }
    g_saveSlot.uPlayerType = savedHero;
}

TEST_F(MapEncounterSweepTest, TheKingsBeatenWamselLeavesOnlyTheWayOut) {
    const SaveData saved = g_saveSlot;
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    g_saveSlot.uProgressSecretFlags |= 0x1000u;  // what the boss's leave sets for the king
    g_sessionManager.SetPlayersHero();
    tbActor* king = EnterWithHero(GAMESTATE_ZVK_ENCOUNTER_WAMSEL, kPlayerType_Zova);
    ASSERT_NE(king, nullptr) << m_log.Text();
    StepFrames(2);
    EXPECT_TRUE(FindAll(Screen(), ZadorazirOdaderBoss::kTypeKey).empty());
    EXPECT_FALSE(Warp::AnyEnemyStanding(Screen()));
    const std::vector<Warp*> warps = All<Warp>(Screen(), Warp::kTypeKey);
    ASSERT_EQ(warps.size(), 1u);
    MoveHero(king, warps[0]->GetPosition());
    for (int32 i = 0; i < 600 && tbGameFlow::GetState() == int32(GAMESTATE_ZVK_ENCOUNTER_WAMSEL); ++i) StepFrames(1);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MENU_LEVELMAP));
    g_saveSlot = saved;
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
// into a win. From the keys alone the hero strikes down the band of hoppers in his way, the
// warp, shut while they stood, opens, and he leaves with the encounter won.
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
    ASSERT_TRUE(Warp::AnyEnemyStanding(Screen())) << "the room has its foes";
    const std::vector<Warp*> warps = All<Warp>(Screen(), Warp::kTypeKey);
    ASSERT_EQ(warps.size(), 1u);

    // While they stand the warp holds the hero.
    const tbVector3 start = hero->GetPosition();
    MoveHero(hero, tbVector3(warps[0]->GetPosition().x, start.y + 0.2f, 0.0f));
    StepFrames(120);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENCOUNTER_01));
    MoveHero(hero, start);
    StepFrames(2);

    int32 frames = 0;
    for (; frames < 60 * 20 && Warp::AnyEnemyStanding(Screen()) &&
           tbGameFlow::GetState() == int32(GAMESTATE_ENCOUNTER_01);
         ++frames) {
        // He walks toward the nearest foe still standing, striking as he goes.
        const tbActor* nearest = nullptr;
        tbListIterator it(Screen()->GetRegistry(gkEnv::kRegistry_Enemies));
        while (tbActor* actor = it.NextItem<tbActor>()) {
            auto* enemy = dynamic_cast<EnemyEntity*>(actor);
            if (!enemy || enemy->GetCombat().IsDead()) continue;
            const f32 dx = std::fabs(actor->GetPosition().x - hero->GetPosition().x);
            if (!nearest || dx < std::fabs(nearest->GetPosition().x - hero->GetPosition().x)) nearest = actor;
        }
        const bool right = nearest && nearest->GetPosition().x > hero->GetPosition().x;
        m_input.Key(SDL_SCANCODE_RIGHT, right && frames % 40 < 20);
        m_input.Key(SDL_SCANCODE_LEFT, !right && frames % 40 < 20);
        m_input.Key(kStrikeKey, frames % 10 < 2);
        Frame();
    }
    m_input.Key(kStrikeKey, false);
    m_input.Key(SDL_SCANCODE_LEFT, false);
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
