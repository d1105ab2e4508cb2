// The giant king's challenge arena, played over the sample data through the game flow: the
// level builds him from his point with his hands, the challenge skips his intro, and he fights;
// with his head broken only a downward strike hurts him and he flies with hands to ride.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "combat/CombatCore.h"
#include "framework/SaveManager.h"
#include "player/Player.h"
#include "app/tbGameFlow.h"
#include "bosses/GigaZovaBoss.h"
#include "bosses/GigaZovaHand.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"
#include "tbTestFrame.h"

namespace GigaZovaChallengeTests {

namespace {

class GigaZovaChallengeTest : public SampleGameTest {};

}  // namespace

TEST_F(GigaZovaChallengeTest, TheArenaSkipsTheIntroAndTheKingTravelsToHisFirstHandStep) {
    BuildHeroes();
    g_saveSlot.uPlayerType = kPlayerType_Zova;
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

TEST_F(GigaZovaChallengeTest, WithTheHeadBrokenOnlyADownwardStrikeHurtsAndSendsHimFlyingWithHandsToRide) {
    BuildHeroes();
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    Enter(GAMESTATE_CHALLENGE_GIGAZVK, 60, kFrame);
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<GigaZovaBoss*> bosses = All<GigaZovaBoss>(screen, GigaZovaBoss::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    GigaZovaBoss* boss = bosses[0];
    tbActorWatch watch(boss);
    StepFrames(60 * 8);
    // The first health spent, the head breaks and a second health bar begins.
    for (int32 k = 0; k < 2 && watch.Get(); ++k) {
        boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition(), 1.0f, 12.0f), 0);
        StepFrames(30);
    }
    for (int32 i = 0;
         i < 60 * 30 && watch.Get() && !(boss->AreEyesBroken() && boss->GetState() != GigaZovaBoss::kState_HeadBreak);
         ++i)
        StepFrames(1);
    ASSERT_TRUE(watch.Get());
    ASSERT_TRUE(boss->AreEyesBroken());
    const f32 full = boss->GetCombat().GetHealth();
    EXPECT_FLOAT_EQ(full, 20.0f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition(), 1.0f, 1.0f), 0);
    StepFrames(30);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), full) << "a bare blow no longer hurts";
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(4, boss->GetPosition() + tbVector3(0.0f, 3.0f, 0.0f), 0.0f, 1.0f),
                                 0);
    StepFrames(30);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), full - 2.0f) << "a downward strike takes two";

    // The blow sends him into his flights, and a hero who climbs onto a hand rides it.
    bool flew = false;
    for (int32 i = 0; i < 60 * 10 && watch.Get() && !flew; ++i) {
        StepFrames(1);
        flew = boss->GetState() == GigaZovaBoss::kState_Flight;
    }
    ASSERT_TRUE(flew) << "state " << boss->GetState();
    Player* hero = static_cast<Player*>(screen->GetPlayer(0));
    ASSERT_NE(hero, nullptr);
    GigaZovaHand* hand = boss->GetHand(true);
    ASSERT_NE(hand, nullptr);
    bool ridden = false;
    for (int32 i = 0; i < 120 && watch.Get() && !ridden; ++i) {
        // Dropped onto the hand from above, as a jump onto it would.
        if (i % 20 == 0) hero->SetPosition(hand->GetPosition() + tbVector3(0.0f, 4.0f, 0.0f), true);
        StepFrames(1);
        ridden = hand->IsRidden();
    }
    EXPECT_TRUE(ridden);
}

}  // namespace GigaZovaChallengeTests
