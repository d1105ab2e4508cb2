// The alchemist boss over the sample data through the game flow: outside the alchemist's own
// campaign his laboratory brings him in, on his grid's floor of devove blocks, and the fight
// runs from his intro to his defeat and the stage's end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "StateTrace.h"
#include "app/tbGameFlow.h"
#include "bosses/GorvinRuzezeBoss.h"
#include "bosses/RidizoZedoveBoss.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/DevoveBlockManager.h"
#include "tbActorWatch.h"
#include "tbSampleGorvinBoss.h"
#include "tbTestFrame.h"

namespace RidizoZedoveLabTests {

namespace {

using B = RidizoZedoveBoss;

class RidizoZedoveLabTest : public SampleGameTest {};

}  // namespace

TEST_F(RidizoZedoveLabTest, TheFirstHeroMeetsTheAlchemistInHisLaboratoryAndBeatsHim) {
    g_saveSlot.uPlayerType = 0;
    BuildHeroes();
    tbRandom::Seed(5);
    Enter(GAMESTATE_ALCHEMY_LAB, 20, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ALCHEMY_LAB));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(All<GorvinRuzezeBoss>(screen, GorvinRuzezeBoss::kTypeKey).empty()) << "the double stays away";
    const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    B* boss = bosses[0];
    tbActorWatch watch(boss);
    ASSERT_NE(boss->GetBlockManager(), nullptr);
    EXPECT_EQ(boss->GetBlockManager()->GetGridMode(), DevoveBlockManager::kMode_Level);
    std::vector<int32> trace;
    auto runWhile = [&](auto waiting, int32 frames) {
        for (int32 i = 0; i < frames && watch.Get() && waiting(); ++i) {
            tbGameFlow::Update(kFrame);
            DialogueManager::GetInstance().CloseNow();
            if (watch.Get() && (trace.empty() || trace.back() != boss->GetState())) trace.push_back(boss->GetState());
        }
        return watch.Get() != nullptr;
    };
    // The hero walks in from the hall; the boss comes once the view holds his place.
    m_input.Key(SDL_SCANCODE_RIGHT, true);
    for (int32 i = 0; i < 60 * 20 && watch.Get() && boss->GetState() == B::kState_Waiting; ++i) Frame();
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    ASSERT_NE(watch.Get(), nullptr);
    ASSERT_NE(boss->GetState(), int32(B::kState_Waiting));
    ASSERT_TRUE(runWhile([&] { return !boss->IsFightActive(); }, 60 * 30)) << StateTrace::Text(trace);
    ASSERT_TRUE(boss->IsFightActive()) << "stuck in " << boss->GetState() << ": " << StateTrace::Text(trace);
    ASSERT_TRUE(runWhile([&] { return boss->GetActionCount() < 3; }, 60 * 20)) << StateTrace::Text(trace);
    EXPECT_GE(boss->GetActionCount(), 3u) << StateTrace::Text(trace);
    // Both stand on the grid's floor of blocks, not in it or under it.
    const f32 floorTop = tbSampleGorvinBoss::kPlaceY;
    for (tbActor* actor : {static_cast<tbActor*>(boss), PlayerUtil::GetPlayerActiveEntity(0)}) {
        EXPECT_GE(actor->GetPosition().y, floorTop) << actor->GetTypeKey();
        EXPECT_LT(actor->GetPosition().y, floorTop + 12.0f) << actor->GetTypeKey();
    }
    // Beaten: the stage ends.
    boss->GetCombat().SetHealth(0.5f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f), 1.0f, 1.0f),
                                 0);
    ASSERT_TRUE(runWhile([&] { return boss->GetState() != B::kState_Defeat; }, 60 * 2)) << StateTrace::Text(trace);
    ASSERT_TRUE(runWhile([&] { return boss->GetState() != B::kState_LevelEnd; }, 60 * 20)) << StateTrace::Text(trace);
    EXPECT_EQ(boss->GetState(), int32(B::kState_LevelEnd)) << StateTrace::Text(trace);
}

}  // namespace RidizoZedoveLabTests
