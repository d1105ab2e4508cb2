// The reaper boss in his challenge arena from the sample data: the intro is played without its
// talk, the fight runs through volleys, a summon that raises skeletons on the room's markers
// and their detonation, and his defeat ends the level.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/DaveravEruzarBoss.h"
#include "bosses/DevedidScythe.h"
#include "effects/LightningArea.h"
#include "enemies/SkeletonEnemy.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "tbSampleDaveravBoss.h"
#include "tbTestFrame.h"

namespace DaveravEruzarChallengeTests {

namespace {

using Ddk = DaveravEruzarBoss;

class DaveravEruzarArenaTest : public SampleGameTest {};

TEST_F(DaveravEruzarArenaTest, TheChallengeFightRunsFromTheIntroToTheLevelsEnd) {
    tbLogCapture log;
    tbRandom::Seed(24);
    BuildHeroes();
    Enter(GAMESTATE_CHALLENGE_DEVEDIDGK, 20, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_DEVEDIDGK));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<Ddk*> bosses = All<Ddk>(screen, Ddk::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    Ddk* boss = bosses[0];
    tbActorWatch watch(boss);
    EXPECT_TRUE(boss->SkipsIntroDialogue()) << "a challenge keeps the intro's show but not its talk";
    ASSERT_TRUE(LightningArea::HasAreaList() && LightningArea::GetFirst()) << "the room's storm";

    // Summons wait until a volley has been thrown; the first then raises three skeletons on
    // the markers, and the next blows them up.
    std::set<int32> seen;
    uint32 mostSkeletons = 0;
    bool detonated = false;
    for (int32 i = 0; i < 60 * 90 && watch.Get() && !detonated; ++i) {
        tbGameFlow::Update(kFrame);
        PlayerUtil::RefillHealthAllActive();
        DialogueManager::GetInstance().CloseNow();
        seen.insert(boss->GetState());
        if (!seen.count(Ddk::kState_Catch)) boss->SetSummonCooldown(1.0f);
        tbActor* found[8] = {};
        const uint32 n = screen->FindActorsByType(8, found, Ddk::kSkeletonTypeKey);
        mostSkeletons = n > mostSkeletons ? n : mostSkeletons;
        detonated =
            boss->GetState() == Ddk::kState_Detonate && boss->GetSummonCooldown() < Ddk::kDetonateCooldown - 0.5f;
    }
    ASSERT_NE(watch.Get(), nullptr);
    for (int32 state : {Ddk::kState_Intro, Ddk::kState_Music, Ddk::kState_Fly, Ddk::kState_Throw, Ddk::kState_Teleport,
                        Ddk::kState_Catch, Ddk::kState_Summon, Ddk::kState_Detonate})
        EXPECT_TRUE(seen.count(state)) << state;
    EXPECT_EQ(mostSkeletons, 3u) << "one on each marker";
    EXPECT_FALSE(log.Contains("no marker \"skeleton_")) << log.Text();

    boss->GetCombat().SetHealth(1.0f);
    for (int32 i = 0; i < 60 * 5 && boss->GetState() != Ddk::kState_Death; ++i) {
        tbGameFlow::Update(kFrame);
        if (boss->GetState() == Ddk::kState_Fly || boss->GetState() == Ddk::kState_Hover)
            boss->GetCombat().ReceiveHit(
                EnemyTestKit::Blow(2, boss->GetPosition() + tbVector3(-1.0f, 0.0f, 0.0f), 1.0f, 3.0f), 0);
    }
    ASSERT_EQ(boss->GetState(), Ddk::kState_Death);
    // He falls to the floor, the heroes celebrate, and the challenge is over: its screen goes.
    std::vector<int32> path;
    for (int32 i = 0; i < 60 * 30 && watch.Get(); ++i) {
        tbGameFlow::Update(kFrame);
        if (watch.Get() && (path.empty() || path.back() != boss->GetState())) path.push_back(boss->GetState());
    }
    EXPECT_TRUE(watch.IsDeleted());
    EXPECT_NE(Screen(), screen);
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path[0], Ddk::kState_Death);
    EXPECT_EQ(path[1], Ddk::kState_Defeated) << ::testing::PrintToString(path);
}

}  // namespace

}  // namespace DaveravEruzarChallengeTests
