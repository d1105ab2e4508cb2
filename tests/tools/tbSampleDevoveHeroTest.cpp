// The alchemist in the devove gym, entered as the game enters it: he stands on the floor in
// his armour's palette, runs, throws the equipped bomb, bursts into the air and climbs the
// gym's ladder.
#include <gtest/gtest.h>

#include <algorithm>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "heroes/DevoveBombManager.h"
#include "heroes/RidizoZedove.h"
#include "tbActorWatch.h"
#include "tbSampleDevoveGym.h"
#include "tbTestFrame.h"

namespace tbSampleDevoveHeroTests {

namespace {

using tbSampleDevoveHeroTest = SampleGameTest;
namespace Gym = tbSampleDevoveGym;
using R = RidizoZedove;

void Frames(int32 n) {
    for (int32 i = 0; i < n; ++i) tbGameFlow::Update(kFrame);
}

TEST_F(tbSampleDevoveHeroTest, HeRunsThrowsBurstsAndClimbsInTheGym) {
    g_saveSlot.uPlayerType = 1;
    g_saveSlot.uPlayerArmor = R::kArmour_Goo;
    BuildHeroes();
    Enter(GAMESTATE_DEVOVE_GYM, 20, kFrame);
    gkEnv* env = Screen();
    ASSERT_NE(env, nullptr);
    ASSERT_NE(env->GetPlayer(0), nullptr) << m_log.Text();
    auto* hero = dynamic_cast<R*>(env->GetPlayer(0)->GetActor());
    ASSERT_NE(hero, nullptr);
    tbActorWatch watch(hero);
    const auto standing = [&] { return hero->IsOnGround() && hero->GetPlayerState() == Player::kPlayerState_Idle; };
    for (int32 i = 0; i < 120 && !standing(); ++i) Frames(1);
    // The base's entrance from outside the view may still wait; the gym is about the moves.
    if (!standing()) {
        hero->SetPosition(tbVector3(Gym::kStartX - 4.0f, Gym::kStartY, 0.0f), true);
        hero->RequestPlayerState(Player::kPlayerState_Fall);
        for (int32 i = 0; i < 120 && !standing(); ++i) Frames(1);
    }
    ASSERT_FALSE(watch.IsLeaving());
    EXPECT_TRUE(hero->IsOnGround());
    EXPECT_NEAR(hero->GetPosition().y, Gym::kFloorTop + 1.6f, 0.3f) << "the body's centre";
    EXPECT_EQ(hero->GetPaletteIndex(), hero->ComputePaletteIndex());

    // Run left, away from the block.
    const f32 x0 = hero->GetPosition().x;
    hero->SetScriptedInput(Player::kScripted_LeftHeld, true);
    Frames(20);
    hero->SetScriptedInput(Player::kScripted_LeftHeld, false);
    EXPECT_LT(hero->GetPosition().x, x0 - 1.0f);
    Frames(20);

    // A press throws the equipped bomb (the starting casing, powder and fuse).
    hero->SetScriptedInput(Player::kScripted_AttackPressed, true);
    Frames(1);
    hero->SetScriptedInput(Player::kScripted_AttackPressed, false);
    EXPECT_EQ(hero->GetPlayerState(), R::kState_ThrowStanding);
    Frames(10);
    EXPECT_EQ(hero->GetBombManager()->CountLive(R::kPowder_Black), 1);
    Frames(30);

    // Holding attack past the charge time and letting go bursts him upward.
    hero->SetScriptedInput(Player::kScripted_AttackHeld, true);
    Frames(60);
    hero->SetScriptedInput(Player::kScripted_AttackHeld, false);
    const f32 y0 = hero->GetPosition().y;
    f32 top = y0;
    bool jet = false;
    for (int32 i = 0; i < 40; ++i) {
        Frames(1);
        jet = jet || hero->GetPlayerState() == R::kState_BurstJet;
        top = std::max(top, hero->GetPosition().y);
    }
    EXPECT_TRUE(jet) << m_log.Text();
    EXPECT_GT(top, y0 + 2.0f);
    Frames(90);
    EXPECT_TRUE(hero->IsOnGround());

    // On the ladder a press throws from it and he holds on again.
    hero->SetPosition(tbVector3(Gym::kLadderX, Gym::kFloorTop + 1.7f, 0.0f), true);
    Frames(2);
    hero->SetScriptedInput(Player::kScripted_UpHeld, true);
    for (int32 i = 0; i < 30 && hero->GetPlayerState() != Player::kPlayerState_Ladder; ++i) Frames(1);
    hero->SetScriptedInput(Player::kScripted_UpHeld, false);
    ASSERT_EQ(hero->GetPlayerState(), Player::kPlayerState_Ladder);
    EXPECT_TRUE(hero->IsOnLadder());
    hero->SetScriptedInput(Player::kScripted_AttackPressed, true);
    Frames(1);
    hero->SetScriptedInput(Player::kScripted_AttackPressed, false);
    EXPECT_EQ(hero->GetPlayerState(), R::kState_ThrowLadder);
    EXPECT_TRUE(hero->IsOnLadder());
    for (int32 i = 0; i < 30 && hero->GetPlayerState() == R::kState_ThrowLadder; ++i) Frames(1);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Ladder);
}

}  // namespace

}  // namespace tbSampleDevoveHeroTests
