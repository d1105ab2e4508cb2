// The scientist boss over the sample data through the game flow: in his room he starts his
// fight once the hero comes in, and beaten he walks off and the stage ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "StateTrace.h"
#include "app/tbGameFlow.h"
#include "bosses/ZidevBoss.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"
#include "tbSampleDevoveBoss.h"
#include "tbTestFrame.h"

namespace ZidevRoomTests {

namespace {

using Z = ZidevBoss;

class ZidevRoomTest : public SampleGameTest {};

}  // namespace

TEST_F(ZidevRoomTest, TheScientistFightsAloneInHisRoomAndIsBeaten) {
    g_saveSlot.uPlayerType = 0;
    BuildHeroes();
    tbRandom::Seed(5);
    Enter(GAMESTATE_CHALLENGE_DEVOVEZVK, 20, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_DEVOVEZVK));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<Z*> bosses = All<Z>(screen, Z::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    Z* boss = bosses[0];
    tbActorWatch watch(boss);
    std::vector<int32> trace;
    auto runWhile = [&](auto waiting, int32 frames) {
        for (int32 i = 0; i < frames && watch.Get() && waiting(); ++i) {
            tbGameFlow::Update(kFrame);
            DialogueManager::GetInstance().CloseNow();
            if (watch.Get() && (trace.empty() || trace.back() != boss->GetState())) trace.push_back(boss->GetState());
        }
        return watch.Get() != nullptr;
    };
    ASSERT_TRUE(runWhile([&] { return !boss->IsFighting(); }, 60 * 10)) << StateTrace::Text(trace);
    ASSERT_TRUE(boss->IsFighting()) << "stuck in " << boss->GetState() << ": " << StateTrace::Text(trace);
    ASSERT_TRUE(runWhile([&] { return boss->GetActionCount() < 2; }, 60 * 20)) << StateTrace::Text(trace);
    // He stands on his room's floor.
    EXPECT_GE(boss->GetPosition().y, tbSampleDevoveBoss::kScientistFloorTop - 0.1f);
    EXPECT_LT(boss->GetPosition().y, tbSampleDevoveBoss::kScientistFloorTop + 12.0f);
    boss->GetCombat().SetHealth(0.5f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f)), 0);
    ASSERT_TRUE(runWhile([&] { return boss->GetState() != Z::kState_Defeat; }, 60 * 2)) << StateTrace::Text(trace);
    ASSERT_TRUE(runWhile([&] { return boss->GetState() != Z::kState_LevelEnd; }, 60 * 15)) << StateTrace::Text(trace);
    EXPECT_EQ(boss->GetState(), int32(Z::kState_LevelEnd)) << StateTrace::Text(trace);
}

}  // namespace ZidevRoomTests
