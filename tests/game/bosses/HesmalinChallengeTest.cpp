// The hesmalin over the sample data through the game flow: her challenge arena starts the fight
// without the intro, and the tower top plays her window intro before the fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/HesmalinBoss.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "objects/BlockObject.h"
#include "tbActorWatch.h"

namespace {

using B = HesmalinBoss;
constexpr f32 kStep = 1.0f / 60.0f;

class HesmalinChallengeTest : public SampleGameTest {
protected:
    static void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) tbGameFlow::Update(kStep);
    }
    /// Frames until she chooses her first attack; the states she passed, in order.
    static std::vector<int32> RunToFight(B* boss, tbActorWatch& watch, f32 seconds) {
        std::vector<int32> path;
        for (int32 i = 0; i < int32(seconds * 60.0f) && watch.Get() && boss->GetState() != B::kState_Choose; ++i) {
            Frames(1);
            if (watch.Get() && (path.empty() || path.back() != boss->GetState())) path.push_back(boss->GetState());
        }
        return path;
    }
};

}  // namespace

TEST_F(HesmalinChallengeTest, TheChallengeArenaFightsOverHerFloor) {
    BuildHeroes();
    Enter(GAMESTATE_CHALLENGE_HESMALINGK, 20, kStep);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_HESMALINGK));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsModeChallenge());
    const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    B* boss = bosses[0];
    tbActorWatch watch(boss);
    EXPECT_TRUE(boss->SkipsIntro()) << "a challenge skips the window intro";
    const std::vector<int32> path = RunToFight(boss, watch, 10.0f);
    ASSERT_TRUE(watch.Get());
    ASSERT_EQ(boss->GetState(), B::kState_Choose);
    EXPECT_EQ(std::count(path.begin(), path.end(), int32(B::kState_CameraToWindow)), 0);
    EXPECT_TRUE(boss->HasFightStarted());
    EXPECT_NE(boss->GetCandle(0), nullptr);
    EXPECT_NE(boss->GetCandle(1), nullptr);
    EXPECT_EQ(boss->CountBlocks(), 100);
    EXPECT_EQ(boss->GetFloorCell(0).block->GetCombat()->GetDefenseMask(), 4u);
    // She attacks the hero over her floor and stays in the room.
    for (int32 i = 0; i < 60 * 12 && watch.Get() && boss->GetAttackCount() < 2; ++i) Frames(1);
    ASSERT_TRUE(watch.Get());
    EXPECT_GE(boss->GetAttackCount(), 2);
    EXPECT_GT(boss->GetPosition().x, boss->GetArena().GetMin().x - 1.0f);
    EXPECT_LT(boss->GetPosition().x, boss->GetArena().GetMax().x + 1.0f);
}

TEST_F(HesmalinChallengeTest, TheTowerTopPlaysTheWindowIntro) {
    BuildHeroes();
    Enter(GAMESTATE_TOWER_OF_END_4, 20, kStep);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_TOWER_OF_END_4));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    B* boss = bosses[0];
    tbActorWatch watch(boss);
    EXPECT_FALSE(boss->SkipsIntro());
    const std::vector<int32> path = RunToFight(boss, watch, 40.0f);
    ASSERT_TRUE(watch.Get());
    ASSERT_EQ(boss->GetState(), B::kState_Choose);
    for (int32 s : {B::kState_CameraToWindow, B::kState_Blow, B::kState_Descend, B::kState_ToArena}) {
        EXPECT_EQ(std::count(path.begin(), path.end(), s), 1) << s;
    }
    EXPECT_TRUE(boss->HasFightStarted());
}
