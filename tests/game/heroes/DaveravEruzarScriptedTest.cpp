#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ReaperTestGym.h"
#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "framework/SessionManager.h"
#include "heroes/DaveravEruzar.h"
#include "objects/CoinFlip.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"

namespace DaveravEruzarScriptedTests {

TEST(DaveravEruzarScriptedTest, TheCoinTossThrowsTwelveCoinsOneEveryHundredthOfASecond) {
    ReaperTestGym gym;
    DaveravEruzar* reaper = gym.Reaper(0.0f);
    ReaperTestGym::Enter(reaper, DaveravEruzar::kState_CoinToss);
    for (int32 i = 0; i < 30 && gym.Count(CoinFlip::kTypeKey) == 0; ++i) gym.Frames(1);
    tbActor* found[32] = {};
    const uint32 n = gym.Screen().Env().FindActorsByType(32, found, CoinFlip::kTypeKey);
    ASSERT_EQ(n, uint32(DaveravEruzar::kTossedCoins));
    std::vector<f32> delays;
    for (uint32 i = 0; i < n; ++i) delays.push_back(static_cast<CoinFlip*>(found[i])->GetStartDelay());
    // A frame has passed since they were thrown: each waits 0.01 s more than the one before.
    std::sort(delays.begin(), delays.end());
    for (size_t i = 1; i < delays.size(); ++i)
        EXPECT_NEAR(delays[i] - delays[i - 1], DaveravEruzar::kCoinInterval, 1e-4f);
    ASSERT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Idle, 240)) << reaper->GetPlayerState();
}

TEST(DaveravEruzarScriptedTest, TheKnockBackIsStrongerInCoopAndEndsArmsCrossed) {
    struct Row {
        bool coop;
        f32 push;
    };
    for (const Row& r : {Row{false, -9.0f}, Row{true, -12.0f}}) {
        SCOPED_TRACE(r.coop);
        ReaperTestGym gym;
        DaveravEruzar* reaper = gym.Reaper(0.0f);
        g_sessionManager.SetCoop(r.coop);
        reaper->FaceRight();
        ReaperTestGym::Enter(reaper, DaveravEruzar::kState_Knockback);
        EXPECT_FLOAT_EQ(reaper->GetBodyVelocity().x, r.push);
        EXPECT_FLOAT_EQ(reaper->GetBodyVelocity().y, 14.0f);
        ASSERT_TRUE(gym.SeenState(reaper, DaveravEruzar::kState_ArmsCrossed, 180)) << reaper->GetPlayerState();
        EXPECT_FALSE(reaper->IsFacingRight()) << "he turns to cross his arms";
        g_sessionManager.SetCoop(false);
    }
}

TEST(DaveravEruzarScriptedTest, TheSlamLeavesOneHealthOnceOnItsFirstLanding) {
    ReaperTestGym gym;
    DaveravEruzar* reaper = gym.Reaper(0.0f);
    reaper->SetPosition(tbVector3(0.0f, 6.0f, 0.0f), false);
    reaper->GetBody()->SetPosition(tbVector3(0.0f, 6.0f, 0.0f));
    reaper->GetCombat().SetHealth(5.0f);
    ReaperTestGym::Enter(reaper, DaveravEruzar::kState_SpinSlam);
    gym.Frames(60);
    EXPECT_GT(reaper->GetPosition().y, 5.0f) << "he spins in the air until the slam";
    for (int32 i = 0; i < 240 && !reaper->GetBody()->IsOnGround(); ++i) gym.Frames(1);
    ASSERT_TRUE(reaper->GetBody()->IsOnGround());
    gym.Frames(1);
    EXPECT_FLOAT_EQ(reaper->GetCombat().GetHealth(), 1.0f);
    EXPECT_TRUE(reaper->GetAnim()->IsPlaying("stunned"));
    reaper->GetCombat().SetHealth(3.0f);
    gym.Frames(30);
    EXPECT_FLOAT_EQ(reaper->GetCombat().GetHealth(), 3.0f) << "only the first landing sets it";
}

TEST(DaveravEruzarScriptedTest, TheRedemptionRunsOnByItselfIntoTheOutroAndTheLift) {
    ReaperTestGym gym;
    DaveravEruzar* reaper = gym.Reaper(0.0f);
    ReaperTestGym::Enter(reaper, DaveravEruzar::kState_Redemption);
    const tbVector3 start = reaper->GetPosition();
    std::vector<int32> seen;
    for (int32 i = 0; i < 60 * 25 && reaper->GetPlayerState() != DaveravEruzar::kState_LiftPartner; ++i) {
        if (seen.empty() || seen.back() != reaper->GetPlayerState()) seen.push_back(reaper->GetPlayerState());
        gym.Frames(1);
    }
    EXPECT_EQ(seen, (std::vector<int32>{DaveravEruzar::kState_Redemption, DaveravEruzar::kState_RedemptionOutro}));
    ASSERT_EQ(reaper->GetPlayerState(), DaveravEruzar::kState_LiftPartner);
    EXPECT_EQ(reaper->GetRedemptionStage(), 2);
    // Back 8.0 in the redemption, then 9.0 forward in the outro's flight.
    EXPECT_NEAR(reaper->GetPosition().x, start.x - 8.0f + 9.0f, 0.05f);
}

TEST(DaveravEruzarScriptedTest, HeTellsTheCarryHookWhileHeCarriesAndWhenHePutsDown) {
    static std::vector<bool> s_told;
    s_told.clear();
    struct HookScope {
        HookScope() {
            DaveravEruzar::SetCarryHook([](bool carrying) { s_told.push_back(carrying); });
        }
        ~HookScope() { DaveravEruzar::SetCarryHook(nullptr); }
    } scope;
    ReaperTestGym gym;
    DaveravEruzar* reaper = gym.Reaper(0.0f);
    ReaperTestGym::Enter(reaper, DaveravEruzar::kState_ArmsCrossed);
    gym.Frames(2);
    EXPECT_TRUE(s_told.empty()) << "another pose carries nothing";
    ReaperTestGym::Enter(reaper, DaveravEruzar::kState_PickUpPartner);
    gym.Frames(3);
    ASSERT_FALSE(s_told.empty());
    EXPECT_TRUE(std::all_of(s_told.begin(), s_told.end(), [](bool b) { return b; }));
    ReaperTestGym::Enter(reaper, DaveravEruzar::kState_FlyOff);
    gym.Frames(1);
    EXPECT_TRUE(s_told.back()) << "flying off he still carries";
    ReaperTestGym::Enter(reaper, Player::kPlayerState_Idle);
    gym.Frames(1);
    EXPECT_FALSE(s_told.back());
}

}  // namespace DaveravEruzarScriptedTests
