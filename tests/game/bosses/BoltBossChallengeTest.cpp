// The lightning sorcerer's challenge arena, played over the sample data through the game flow:
// the level builds him from his point, the challenge skips his intro, and he fights the hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/BoltBoss.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"
#include "tbSampleLightningSorcerer.h"
#include "world/tbLayerManager.h"
#include "tbTestFrame.h"

namespace BoltBossChallengeTests {

namespace {

class BoltBossChallengeTest : public SampleGameTest {
protected:
};

}  // namespace

TEST_F(BoltBossChallengeTest, TheArenaStartsTheFightAtOnce) {
    BuildHeroes();
    Enter(GAMESTATE_CHALLENGE_BOLTGK, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_BOLTGK));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsModeChallenge());
    const std::vector<BoltBoss*> bosses = All<BoltBoss>(screen, BoltBoss::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    BoltBoss* boss = bosses[0];
    tbActorWatch watch(boss);
    EXPECT_TRUE(boss->IsSkippingIntro()) << "a challenge skips the intro dialogue";
    // The challenge opens under the red sky: every layer on the last sky step.
    tbLayerManager* layers = screen->GetLayerManager(0);
    ASSERT_GT(layers->GetLayerCount(), 0u);
    for (uint32 i = 0; i < layers->GetLayerCount(); ++i) EXPECT_EQ(layers->GetLayerPaletteSwap(int32(i)), 5u) << i;
    EXPECT_FALSE(m_log.Contains("has no palette swap"));
    std::vector<int32> path;
    for (int32 i = 0; i < 60 * 10 && watch.Get() && boss->GetState() != BoltBoss::kBolt_Walk; ++i) {
        StepFrames(1);
        if (path.empty() || path.back() != boss->GetState()) path.push_back(boss->GetState());
    }
    ASSERT_TRUE(watch.Get());
    EXPECT_EQ(boss->GetState(), BoltBoss::kBolt_Walk);
    EXPECT_EQ(std::count(path.begin(), path.end(), BoltBoss::kBolt_IntroDialogue), 0) << "no intro dialogue";
    EXPECT_NEAR(boss->GetPosition().x, tbSampleLightningSorcerer::kArenaBoltX, 1.0f) << "he fights from his place";
    EXPECT_GT(boss->GetPosition().y, tbSampleLightningSorcerer::kArenaFloorTop) << "standing on the arena's floor";
    // The fight runs on: he walks, strikes and keeps to the room.
    StepFrames(60 * 4);
    ASSERT_TRUE(watch.Get());
    EXPECT_GT(boss->GetPosition().y, tbSampleLightningSorcerer::kArenaFloorTop - 0.5f);
    EXPECT_LT(std::abs(boss->GetPosition().x), 20.0f);
}

}  // namespace BoltBossChallengeTests
