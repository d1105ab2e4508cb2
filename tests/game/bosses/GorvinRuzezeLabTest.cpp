// The first hero's double over the sample data through the game flow: the alchemist's
// laboratory and its challenge bring him in at the alchemist boss's place and he takes up the
// duel; in the laboratory the duel runs on to his defeat, his charge that strikes the alchemist
// down, his celebration before the cheering assistants and the stage end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/GorvinRuzezeBoss.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "tbActorWatch.h"

namespace {

using B = GorvinRuzezeBoss;
constexpr f32 kStep = 1.0f / 60.0f;

class GorvinRuzezeLabTest : public SampleGameTest {};

}  // namespace

TEST_F(GorvinRuzezeLabTest, TheLaboratoryAndItsChallengeBringTheDoubleIntoTheDuel) {
    const int32 states[] = {GAMESTATE_ALCHEMY_LAB, GAMESTATE_CHALLENGE_DEVOVEDVK};
    g_saveSlot.uPlayerType = 1;
    BuildHeroes();
    for (int32 state : states) {
        tbRandom::Seed(3);
        Enter(state, 20, kStep);
        ASSERT_EQ(tbGameFlow::GetState(), state);
        gkEnv* screen = Screen();
        ASSERT_NE(screen, nullptr);
        const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
        ASSERT_EQ(bosses.size(), 1u) << state;
        B* boss = bosses[0];
        tbActorWatch watch(boss);
        // A dialogue waits for the hero's button: any line open is closed as a player would.
        for (int32 i = 0; i < 60 * 20 && watch.Get() && boss->GetState() < B::kBoss_FightStart; ++i) {
            tbGameFlow::Update(kStep);
            DialogueManager::GetInstance().CloseNow();
        }
        ASSERT_NE(watch.Get(), nullptr) << state;
        EXPECT_GE(boss->GetState(), B::kBoss_FightStart) << state << " stuck in " << boss->GetState();
    }
    g_saveSlot.uPlayerType = 0;
}

TEST_F(GorvinRuzezeLabTest, TheLaboratoryDuelRunsFromTheDropInToTheStageEnd) {
    g_saveSlot.uPlayerType = 1;
    BuildHeroes();
    tbRandom::Seed(4);
    Enter(GAMESTATE_ALCHEMY_LAB, 20, kStep);
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    B* boss = bosses[0];
    const std::vector<NPCEntity*> crowd = All<NPCEntity>(screen, NPCEntity::kTypeKey);
    ASSERT_EQ(crowd.size(), 2u) << "the laboratory's assistants watch";
    tbActorWatch watch(boss);
    std::vector<int32> path;
    auto run = [&](int32 until, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f) && watch.Get(); ++i) {
            tbGameFlow::Update(kStep);
            DialogueManager::GetInstance().CloseNow();
            if (!watch.Get()) break;
            const int32 now = boss->GetState();
            if (path.empty() || path.back() != now) path.push_back(now);
            if (now == until) return true;
        }
        return false;
    };
    auto pathText = [&] {
        std::string text;
        for (int32 p : path) text += std::to_string(p) + " ";
        return text;
    };

    // The drop-in, the face-off and the health bar lead into the fight.
    ASSERT_TRUE(run(B::kBoss_Idle, 30.0f)) << pathText();
    for (int32 s : {B::kBoss_DropIn, B::kBoss_FaceOff, B::kBoss_HealthBar}) {
        EXPECT_NE(std::find(path.begin(), path.end(), s), path.end()) << s << ": " << pathText();
    }
    // A few seconds of the duel, then the alchemist lands the last blows.
    run(-1, 3.0f);
    ASSERT_NE(watch.Get(), nullptr);
    boss->GetCombat().SetHealth(1.0f);
    for (int32 i = 0; i < 60 && boss->GetState() != B::kBoss_Beaten; ++i) {
        boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(B::kWindowPiercingType, boss->GetPosition(), 1.0f, 5.0f), 0);
        tbGameFlow::Update(kStep);
    }
    ASSERT_EQ(boss->GetState(), int32(B::kBoss_Beaten));
    path.clear();
    ASSERT_TRUE(run(B::kBoss_Victory, 40.0f)) << pathText();
    const std::vector<int32> defeat = {B::kBoss_Beaten,      B::kBoss_PlayerCelebrates, B::kBoss_GetUp,
                                       B::kBoss_Charge,      B::kBoss_ChargeRelease,    B::kBoss_StrikeDown,
                                       B::kBoss_Victory};
    EXPECT_EQ(path, defeat) << pathText();
    run(-1, 0.1f);
    for (NPCEntity* npc : crowd) {
        EXPECT_TRUE(npc->IsCheering());
        EXPECT_EQ(npc->GetRequestedState(), NPCEntity::kState_BossCelebration);
    }
    ASSERT_TRUE(run(B::kBoss_StageEnd, 12.0f)) << pathText();
    EXPECT_TRUE(screen->IsStageClearRequested());
}
