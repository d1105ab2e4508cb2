// The giant card sorceress over the sample data through the game flow: her challenge arena
// starts her at the health bar, over the row of space blocks, and she fights by her script.
#include <gtest/gtest.h>

#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/GigaCardiaBlock.h"
#include "bosses/GigaCardiaBoss.h"
#include "bosses/GigaCardiaCrystal.h"
#include "bosses/GigaCardiaProj.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "tbRootChildren.h"

namespace GigaCardiaChallengeTests {

namespace {

using G = GigaCardiaBoss;
using GigaCardiaChallengeTest = SampleGameTest;

TEST_F(GigaCardiaChallengeTest, TheChallengeStartsAtTheHealthBarAndSheFightsOverTheSpaceBlocks) {
    BuildHeroes();
    tbLogCapture log;
    Enter(GAMESTATE_CHALLENGE_CARDIAZVK, 20, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_CARDIAZVK));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsModeChallenge());
    ASSERT_NE(G::s_instance, nullptr);
    G* boss = G::s_instance;
    tbActorWatch watch(boss);
    EXPECT_EQ(tbRootChildren::CountLiveOfClass<GigaCardiaBlock>(*screen), 23);
    std::vector<int32> path;
    for (int32 i = 0; i < 60 * 4 && watch.Get() && boss->GetState() != G::kState_Fight; ++i) {
        if (path.empty() || path.back() != boss->GetState()) path.push_back(boss->GetState());
        StepFrames(1);
    }
    ASSERT_TRUE(watch.Get());
    ASSERT_EQ(boss->GetState(), G::kState_Fight);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), G::kState_HealthBar) << "a challenge skips the summon and the match";
    EXPECT_FALSE(log.Contains("no layer \"no_bounce2\"")) << "her arena has the layer she switches off";
    // Her opening script spawns two red crystals and places one 8 s in; 3.5 s later it bursts
    // into a lantern.
    bool lantern = false;
    for (int32 i = 0; i < 60 * 13 && watch.Get() && !lantern; ++i) {
        StepFrames(1);
        for (GigaCardiaProj* p : tbRootChildren::LiveOfClass<GigaCardiaProj>(*screen)) {
            lantern = lantern || p->GetKind() == GigaCardiaProj::kKind_Lantern;
        }
    }
    ASSERT_TRUE(watch.Get());
    EXPECT_TRUE(lantern);
    EXPECT_EQ(boss->GetCycle(), 2) << "the opening script has ended and the next one runs";
}

}  // namespace

}  // namespace GigaCardiaChallengeTests
