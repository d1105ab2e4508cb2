// The scientist boss over the sample data through the game flow: in his room he starts his
// fight once the hero comes in, and beaten he walks off and the stage ends; in the king's
// alchemist encounter the alchemist boss brings him in and hands him the fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "StateTrace.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/RidizoZedoveBoss.h"
#include "bosses/ZidevBoss.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "minigames/ChallengeManager.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"
#include "tbSampleDevoveBoss.h"
#include "tbTestFrame.h"

namespace ZidevRoomTests {

namespace {

using Z = ZidevBoss;

class ZidevRoomTest : public SampleGameTest {
protected:
    void TearDown() override {
        g_saveSlot.uPlayerType = 0;
        SampleGameTest::TearDown();
    }
};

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
    // His level ends won: the challenge is cleared, not begun again.
    const auto* challenge = static_cast<const ChallengeManager*>(screen->GetChallengeManager());
    ASSERT_NE(challenge, nullptr);
    EXPECT_TRUE(challenge->IsCleared());
    StepFrames(30);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_DEVOVEZVK));
    EXPECT_EQ(Screen(), screen) << "the level is not restarted";
}

TEST_F(ZidevRoomTest, TheKingsAlchemistEncounterStagesTheScientistsFightFirst) {
    using B = RidizoZedoveBoss;
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    BuildHeroes();
    tbRandom::Seed(5);
    Enter(GAMESTATE_ZVK_ENCOUNTER_DEVOVE, 20, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_ENCOUNTER_DEVOVE));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<Z*> scientists = All<Z>(screen, Z::kTypeKey);
    const std::vector<B*> alchemists = All<B>(screen, B::kTypeKey);
    ASSERT_EQ(scientists.size(), 1u);
    ASSERT_EQ(alchemists.size(), 1u);
    Z* scientist = scientists[0];
    B* alchemist = alchemists[0];
    tbActorWatch watchScientist(scientist), watchAlchemist(alchemist);
    std::vector<int32> trace;
    for (int32 i = 0; i < 60 * 20 && watchScientist.Get() && watchAlchemist.Get() && !scientist->IsFighting(); ++i) {
        tbGameFlow::Update(kFrame);
        DialogueManager::GetInstance().CloseNow();
        if (watchAlchemist.Get() && (trace.empty() || trace.back() != alchemist->GetState()))
            trace.push_back(alchemist->GetState());
    }
    ASSERT_NE(watchScientist.Get(), nullptr) << StateTrace::Text(trace);
    ASSERT_NE(watchAlchemist.Get(), nullptr) << StateTrace::Text(trace);
    ASSERT_TRUE(scientist->IsFighting()) << "stuck in " << scientist->GetState() << ": " << StateTrace::Text(trace);
    // The alchemist met him, threw himself off and handed him the fight; he watches out of sight.
    for (int32 s : {B::kState_PartnerIntro, B::kState_PartnerThrow, B::kState_WalkIn}) {
        EXPECT_NE(std::find(trace.begin(), trace.end(), s), trace.end()) << s << " in " << StateTrace::Text(trace);
    }
    EXPECT_EQ(alchemist->GetState(), int32(B::kState_PartnerFight)) << StateTrace::Text(trace);
    EXPECT_TRUE(alchemist->IsPartnerPending());
    EXPECT_FALSE(alchemist->GetAnim()->IsVisible());
    // The step back that hid the hero while the bosses met kept him inside the room's walls.
    ASSERT_GT(PlayerUtil::GetPlayerActiveCount(), 0);
    const tbActor* hero = PlayerUtil::GetPlayerActive(0)->GetActor();
    ASSERT_NE(hero, nullptr);
    EXPECT_GT(hero->GetPosition().x, -18.4f);
    EXPECT_LT(hero->GetPosition().x, tbSampleDevoveBoss::kEncounterScientistX);
}

}  // namespace ZidevRoomTests
