// Every stage of the king's four worlds over the sample data, entered through the game's own
// state flow: it loads with nothing missing, its hero comes and lands on ground and stands there
// alive, and the level holds what ends it (the boss of a boss stage, else the rope the king rides
// out on).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/VevavuzuZovaBoss.h"
#include "bosses/ZovaHawfelBoss.h"
#include "bosses/ZovaVuvavaruvBoss.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/DoroDoduzu.h"
#include "objects/RatRopeBalloon.h"
#include "objects/Warp.h"
#include "tbActorWatch.h"
#include "tbSampleKingStages.h"

namespace ZovaStageSweepTests {

namespace {

class ZovaStageSweepTest : public SampleGameTest {
protected:
    /// Enters `state` with the king as the slot's hero and updates the world until his player
    /// point has built him; null when no level runs or no hero came.
    static tbActor* EnterAsKing(int32 state) {
        BuildHeroes();
        g_saveSlot.uPlayerType = kPlayerType_Zova;
        g_sessionManager.SetPlayersHero();
        Enter(state);
        gkEnv* screen = Screen();
        tbActor* hero = nullptr;
        for (int32 i = 0; screen && i < 240 && !hero; ++i) {
            World()->Update(kFrameStep);
            hero = screen->FindActorByType(1);
        }
        return hero;
    }
};

/// The boss that ends a boss stage; 0 for a stage a rope ends.
int32 BossOf(int32 state) {
    switch (state) {
        case GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS: return ZovaVuvavaruvBoss::kTypeKey;
        case GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS: return VevavuzuZovaBoss::kTypeKey;
        case GAMESTATE_ZVK_WORLD3_HAWFEL_BOSS: return ZovaHawfelBoss::kTypeKey;
        default: return 0;
    }
}

/// What a stage's load must never say.
const char* const kMissingLines[] = {"is missing", "could not be read", "did not load", "is not in the data"};

TEST_F(ZovaStageSweepTest, EveryKingStageLoadsWholeWithItsHeroStandingAndItsEnd) {
    std::vector<int32> stages;
    for (int32 s = 0; s < kGameStateCount; ++s) {
        if (tbSampleKingStages::IsKingStage(s)) stages.push_back(s);
    }
    ASSERT_EQ(stages.size(), 32u);
    for (const int32 state : stages) {
        SCOPED_TRACE(g_gameStates[state].shortName);
        m_log.Clear();
        tbActor* hero = EnterAsKing(state);
        ASSERT_EQ(tbGameFlow::GetState(), state);
        const std::string loadLog = m_log.Text();
        for (const char* line : kMissingLines) {
            // The dialogue tables come with the global assets, which this sweep does not load.
            if (std::string(line) == "is not in the data") continue;
            EXPECT_EQ(loadLog.find(line), std::string::npos) << loadLog;
        }
        ASSERT_NE(hero, nullptr) << loadLog;
        auto* player = dynamic_cast<gkEnvPlayer*>(hero);
        ASSERT_NE(player, nullptr);
        // Landed within five seconds, and two seconds later still standing and alive: not
        // dropped into a pit nor stuck falling through a wall.
        int32 fell = 0;
        for (; fell < 300 && !player->IsOnGround(); ++fell) StepFrames(1);
        EXPECT_TRUE(player->IsOnGround()) << fell << " " << hero->GetPosition().x << "," << hero->GetPosition().y;
        const f32 landedY = hero->GetPosition().y;
        StepFrames(120);
        EXPECT_TRUE(player->IsOnGround());
        EXPECT_FALSE(player->IsInDeathState());
        EXPECT_NEAR(hero->GetPosition().y, landedY, 0.5f);
        gkEnv* screen = Screen();
        ASSERT_NE(screen, nullptr);
        if (const int32 boss = BossOf(state)) {
            EXPECT_EQ(FindAll(screen, boss).size(), 1u) << "its boss";
        } else {
            const std::vector<RatRopeBalloon*> ropes = All<RatRopeBalloon>(screen, RatRopeBalloon::kTypeKey);
            int32 exits = 0;
            for (const RatRopeBalloon* rope : ropes) exits += rope->EndsLevel() ? 1 : 0;
            EXPECT_EQ(exits, 1) << "the rope that ends it";
        }
    }
}

// A king who reaches the far rope's handle (as a jump from the walk's floor takes him) rides it
// out: the stage counts as cleared and the game goes on to its balloon scene.
TEST_F(ZovaStageSweepTest, TheKingRidesTheFarRopeOutAndTheStageIsCleared) {
    AssetManager::GetInstance()->LoadGlobalAssets();
    tbActor* king = EnterAsKing(GAMESTATE_ZVK_WORLD3_CLOCKWORK_1);
    ASSERT_NE(king, nullptr) << m_log.Text();
    EXPECT_FALSE(gkEnv::IsLevelCompleted(GAMESTATE_ZVK_WORLD3_CLOCKWORK_1));
    auto* player = dynamic_cast<DoroDoduzu*>(king);
    ASSERT_NE(player, nullptr);
    // His entrance done: he stands idle, his body colliding again.
    for (int32 i = 0; i < 600 && player->GetState().GetState() != Player::kPlayerState_Idle; ++i) StepFrames(1);
    ASSERT_EQ(player->GetState().GetState(), int32(Player::kPlayerState_Idle));
    std::vector<RatRopeBalloon*> ropes = All<RatRopeBalloon>(Screen(), RatRopeBalloon::kTypeKey);
    ASSERT_EQ(ropes.size(), 1u);
    // The handle is within a jump of the floor: its grab reach starts below a jump's height.
    const f32 standY = king->GetPosition().y;
    EXPECT_LT(ropes[0]->GetPosition().y - 0.6f - 2.4f - standY, 2.0f) << ropes[0]->GetPosition().y << " " << standY;
    ShowRoom(tbSampleKingStages::kRopeX);
    MoveHero(king, ropes[0]->GetPosition() - tbVector3(0.0f, 1.2f, 0.0f));
    for (int32 i = 0; i < 60 * 15 && tbGameFlow::GetState() == int32(GAMESTATE_ZVK_WORLD3_CLOCKWORK_1); ++i) {
        StepFrames(1);
    }
    EXPECT_TRUE(gkEnv::IsLevelCompleted(GAMESTATE_ZVK_WORLD3_CLOCKWORK_1))
        << king->GetPosition().x << " " << king->GetPosition().y;
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_BALLOON_GEARWORKSPIRE));
}

// A cleared stage leads to its balloon scene: each loads whole with the balloon that lifts the
// king, and the ride ends aboard the airship.
TEST_F(ZovaStageSweepTest, EveryBalloonSceneLoadsItsBalloonAndTheRideEndsAboardTheAirship) {
    int32 scenes = 0;
    for (int32 state = 0; state < kGameStateCount; ++state) {
        if (!tbSampleKingStages::IsBalloonScene(state)) continue;
        ++scenes;
        SCOPED_TRACE(g_gameStates[state].shortName);
        m_log.Clear();
        ASSERT_NE(EnterAsKing(state), nullptr) << m_log.Text();
        ASSERT_EQ(tbGameFlow::GetState(), state);
        for (const char* line : {"is missing", "could not be read", "did not load"}) {
            EXPECT_EQ(m_log.Text().find(line), std::string::npos) << m_log.Text();
        }
        EXPECT_EQ(FindAll(Screen(), RatRopeBalloon::kTypeKey).size(), 1u);
    }
    EXPECT_EQ(scenes, 15);
    // The king hangs on the rising balloon all the way rather than falling for want of a rope.
    tbActor* king = EnterAsKing(GAMESTATE_ZVK_BALLOON_GEARWORKSPIRE);
    ASSERT_NE(king, nullptr);
    auto* ride = dynamic_cast<DoroDoduzu*>(king);
    ASSERT_NE(ride, nullptr);
    tbActorWatch watch(king);
    m_log.Clear();
    bool hung = false;
    for (int32 i = 0; i < 60 * 20 && tbGameFlow::GetState() == int32(GAMESTATE_ZVK_BALLOON_GEARWORKSPIRE); ++i) {
        StepFrames(1);
        if (watch.Get()) hung = hung || ride->GetState().GetState() == DoroDoduzu::kState_BalloonHangHands;
        if (watch.Get() && i == 120) {
            EXPECT_NE(ride->GetRopeBalloon(), nullptr) << "he holds the balloon two seconds in";
        }
    }
    EXPECT_TRUE(hung);
    EXPECT_FALSE(m_log.Contains("reached for is gone")) << m_log.Text();
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_AIRSHIP));
}

// The king's house, which no other writer lays out, is a walk to the rope: it loads whole, and
// the rope that ends it hangs within his reach. (His map's encounters hold their bosses; the
// encounter sweep covers them.)
TEST_F(ZovaStageSweepTest, TheKingsHouseLoadsWithTheRopeThatEndsIt) {
    m_log.Clear();
    tbActor* king = EnterAsKing(GAMESTATE_ZVK_HOUSE);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_HOUSE));
    for (const char* line : {"is missing", "could not be read", "did not load"}) {
        EXPECT_EQ(m_log.Text().find(line), std::string::npos) << m_log.Text();
    }
    ASSERT_NE(king, nullptr) << m_log.Text();
    int32 exits = 0;
    for (const RatRopeBalloon* rope : All<RatRopeBalloon>(Screen(), RatRopeBalloon::kTypeKey)) {
        exits += rope->EndsLevel() ? 1 : 0;
    }
    EXPECT_EQ(exits, 1) << "the rope that ends it";
}

// The first hero's stages that the sample data lays out as walks: in every campaign each loads
// the file its hero reads, with the hero standing on its floor, and a hero walked into the exit
// warp at the walk's end leaves the stage, the first hero with the stage cleared.
TEST_F(ZovaStageSweepTest, EveryWarpStageLoadsForEachHeroAndItsWarpLetsHimLeave) {
    int32 walks = 0;
    for (int32 state = 0; state < kGameStateCount; ++state) {
        for (uint32 hero = 0; hero < 4; ++hero) {
            if (!tbSampleKingStages::IsWarpStage(state, hero)) continue;
            ++walks;
            SCOPED_TRACE(testing::Message() << g_gameStates[state].shortName << ", hero " << hero);
            BuildHeroes();
            g_sessionManager.Reset();
            g_saveSlot = SaveData();
            g_saveSlot.uPlayerType = hero;
            g_sessionManager.SetPlayersHero();
            m_log.Clear();
            Enter(state);
            ASSERT_EQ(tbGameFlow::GetState(), state);
            for (const char* line : {"is missing", "could not be read", "did not load"}) {
                EXPECT_EQ(m_log.Text().find(line), std::string::npos) << m_log.Text();
            }
            gkEnv* screen = Screen();
            ASSERT_NE(screen, nullptr);
            tbActor* actor = nullptr;
            for (int32 i = 0; i < 240 && !actor; ++i) {
                World()->Update(kFrameStep);
                actor = screen->FindActorByType(1);
            }
            ASSERT_NE(actor, nullptr) << m_log.Text();
            auto* player = dynamic_cast<gkEnvPlayer*>(actor);
            ASSERT_NE(player, nullptr);
            for (int32 i = 0; i < 300 && !player->IsOnGround(); ++i) StepFrames(1);
            EXPECT_TRUE(player->IsOnGround());
            const std::vector<tbActor*> warps = FindAll(screen, Warp::kTypeKey);
            ASSERT_EQ(warps.size(), 1u) << "the exit warp";
            // The first and the last campaign's walks are played out: the warp leaves by the
            // map's flow for the king, by the stage's next state for the others.
            if (hero != 0 && hero != kPlayerType_Zova) continue;
            ShowRoom(tbSampleKingStages::kRopeX);
            MoveHero(actor, warps[0]->GetPosition());
            for (int32 i = 0; i < 60 * 10 && tbGameFlow::GetState() == state; ++i) StepFrames(1);
            EXPECT_NE(tbGameFlow::GetState(), state) << "the warp did not take him out";
            if (hero != 0) continue;
            // The first hero goes on as after a beaten boss, by his camp scene to the map, with
            // the stage's bit set, which the map reads to show it cleared and open the way on.
            EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_DREAM_SEQUENCE));
            const uint64 mask = gkEnv::GetLevelProgressMask(state);
            EXPECT_NE(mask, 0u);
            EXPECT_EQ(g_saveSlot.uProgressFlags & mask, mask) << "the stage is not recorded cleared";
        }
        tbGameFlow::DestroyWorlds();
    }
    // Four stages in the first two campaigns' files, seven in the later two's.
    EXPECT_EQ(walks, 2 * 4 + 2 * 7);
}

}  // namespace

}  // namespace ZovaStageSweepTests
