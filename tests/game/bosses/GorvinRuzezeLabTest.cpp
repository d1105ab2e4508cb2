// The first hero's double over the sample data through the game flow: the alchemist's
// laboratory and its challenge bring him in at the alchemist boss's place and he takes up the
// duel.
#include <gtest/gtest.h>

#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/GorvinRuzezeBoss.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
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
