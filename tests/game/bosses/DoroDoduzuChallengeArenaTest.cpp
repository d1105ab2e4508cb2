// The king boss's challenge throne room of the sample data: the level loads with its throne and
// door layers, the king skips his words, closes the door and fights through his attack bag in
// the real room; beaten, he loses his crown and the challenge restarts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/DoroDoduzuBoss.h"
#include "combat/CombatCore.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "tbTestFrame.h"
#include "world/tbLayerManager.h"

namespace DoroDoduzuChallengeArenaTests {

namespace {

using B = DoroDoduzuBoss;

class DoroDoduzuChallengeArenaTest : public SampleGameTest {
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
    bool Visited(int32 state) const { return std::find(m_path.begin(), m_path.end(), state) != m_path.end(); }
    std::vector<int32> m_path;
};

TEST_F(DoroDoduzuChallengeArenaTest, TheKingClosesHisDoorFightsThroughHisBagAndLosesHisCrown) {
    tbLogCapture log;
    BuildHeroes();
    Enter(GAMESTATE_CHALLENGE_KINGGK, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_KINGGK));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsModeChallenge());
    const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u) << log.Text();
    B* boss = bosses[0];
    tbActorWatch watch(boss);
    EXPECT_TRUE(boss->SkipsIntro());
    ASSERT_TRUE(RunBossUntil(boss, watch, B::kState_HopRise, 20.0f)) << ::testing::PrintToString(m_path);
    EXPECT_FALSE(log.Contains("has no layer")) << log.Text();
    tbLayerManager* layers = screen->GetLayerManager(0);
    ASSERT_NE(layers, nullptr);
    const int32 door = layers->GetLayerIndex(B::kDoorLayer);
    ASSERT_GE(door, 0);
    EXPECT_FLOAT_EQ(layers->GetLayerOffset(door).y, B::kDoorDrop);
    // The first bag: a coronation, the samurai dash and the proclamation, in this order.
    ASSERT_TRUE(RunBossUntil(boss, watch, B::kState_ProclamationOutro, 40.0f)) << ::testing::PrintToString(m_path);
    EXPECT_TRUE(Visited(B::kState_Slam));
    EXPECT_TRUE(Visited(B::kState_SamuraiDash));
    boss->GetCombat().SetHealth(1.0f);
    ASSERT_TRUE(RunBossUntil(boss, watch, B::kState_Idle, 5.0f)) << ::testing::PrintToString(m_path);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss->GetPosition(), 1.0f, 3.0f), 0);
    ASSERT_TRUE(RunBossUntil(boss, watch, B::kState_Killed, 1.0f)) << ::testing::PrintToString(m_path);
    EXPECT_NE(boss->GetCrown(), nullptr) << "his crown flies";
    // The restart takes the screen down with him.
    const bool reached = RunBossUntil(boss, watch, B::kState_Restart, 15.0f);
    EXPECT_TRUE(reached || !watch.Get()) << m_path.back();
    EXPECT_TRUE(Visited(B::kState_Celebrate)) << m_path.back();
}

}  // namespace

}  // namespace DoroDoduzuChallengeArenaTests
