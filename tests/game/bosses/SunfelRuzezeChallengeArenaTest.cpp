// The sunfel boss's challenge arena of the sample data: the level loads, the boss jumps in
// without a word, lowers the door and starts its fight; beaten, it is carried off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/SunfelRuzezeBoss.h"
#include "combat/CombatCore.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "tbTestFrame.h"
#include "world/tbLayerManager.h"

namespace SunfelRuzezeChallengeArenaTests {

namespace {

using B = SunfelRuzezeBoss;

class SunfelRuzezeChallengeArenaTest : public SampleGameTest {
protected:
    bool RunBossUntil(B* boss, tbActorWatch& watch, int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            StepFrames(1);
            if (!watch.Get()) return false;
            const int32 now = boss->GetState();
            if (m_path.empty() || m_path.back() != now) m_path.push_back(now);
            if (now == state) return true;
        }
        return false;
    }
    std::vector<int32> m_path;
};

TEST_F(SunfelRuzezeChallengeArenaTest, TheBossJumpsInLowersTheDoorFightsAndIsCarriedOff) {
    tbLogCapture log;
    BuildHeroes();
    Enter(GAMESTATE_CHALLENGE_SUNFELGK, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_SUNFELGK));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsModeChallenge());
    const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u) << log.Text();
    B* boss = bosses[0];
    tbActorWatch watch(boss);
    EXPECT_TRUE(boss->SkipsIntro());
    ASSERT_TRUE(RunBossUntil(boss, watch, B::kState_Idle, 20.0f)) << ::testing::PrintToString(m_path);
    EXPECT_FALSE(log.Contains("no layer \"PF_HIDDEN\"")) << log.Text();
    tbLayerManager* layers = screen->GetLayerManager(0);
    ASSERT_NE(layers, nullptr);
    const int32 door = layers->GetLayerIndex("PF_HIDDEN");
    ASSERT_GE(door, 0);
    EXPECT_FLOAT_EQ(layers->GetLayerOffset(door).y, B::kHiddenLayerDrop);
    // A few attacks play out in the real arena.
    ASSERT_TRUE(RunBossUntil(boss, watch, B::kState_Slide, 20.0f)) << ::testing::PrintToString(m_path);
    boss->GetCombat().SetHealth(1.0f);
    ASSERT_TRUE(RunBossUntil(boss, watch, B::kState_Idle, 20.0f)) << ::testing::PrintToString(m_path);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss->GetPosition(), 1.0f, 3.0f), 0);
    ASSERT_TRUE(RunBossUntil(boss, watch, B::kState_Defeat, 12.0f)) << ::testing::PrintToString(m_path);
    // The moles come out of the wall and carry it off on the fifth of them.
    for (int32 i = 0; i < 60 * 3 && watch.Get() && !boss->IsCarried(); ++i) StepFrames(1);
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_TRUE(boss->IsCarried());
    EXPECT_EQ(boss->GetSceneMoleCount(), B::kCarryMoles);
}

}  // namespace

}  // namespace SunfelRuzezeChallengeArenaTests
