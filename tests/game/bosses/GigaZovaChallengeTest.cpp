// The giant king's challenge arena, played over the sample data through the game flow: the
// level builds him from his point with his hands, the challenge skips his intro, and he fights.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/GigaZovaBoss.h"
#include "bosses/GigaZovaHand.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"
#include "tbTestFrame.h"

namespace GigaZovaChallengeTests {

namespace {

class GigaZovaChallengeTest : public SampleGameTest {};

}  // namespace

TEST_F(GigaZovaChallengeTest, TheArenaSkipsTheIntroAndTheKingTravelsToHisFirstHandStep) {
    BuildHeroes();
    Enter(GAMESTATE_CHALLENGE_GIGAZVK, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_GIGAZVK));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsModeChallenge());
    const std::vector<GigaZovaBoss*> bosses = All<GigaZovaBoss>(screen, GigaZovaBoss::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    GigaZovaBoss* boss = bosses[0];
    tbActorWatch watch(boss);
    EXPECT_EQ(All<GigaZovaHand>(screen, GigaZovaHand::kTypeKey).size(), 2u);
    std::vector<int32> path;
    for (int32 i = 0; i < 60 * 20 && watch.Get() && boss->GetState() != GigaZovaBoss::kState_HandStepCatch; ++i) {
        StepFrames(1);
        if (path.empty() || path.back() != boss->GetState()) path.push_back(boss->GetState());
    }
    ASSERT_TRUE(watch.Get());
    EXPECT_EQ(std::count(path.begin(), path.end(), GigaZovaBoss::kState_IntroRise), 0) << "no intro";
    EXPECT_EQ(boss->GetState(), GigaZovaBoss::kState_HandStepCatch);
    EXPECT_TRUE(boss->GetBody()->IsVisible());
}

}  // namespace GigaZovaChallengeTests
