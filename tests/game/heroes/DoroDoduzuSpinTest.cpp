#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "DigTestKit.h"
#include "KingTestGym.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzu.h"
#include "objects/DigPile.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbGLTestContext.h"
#include "tbSampleZovaHero.h"
#include "tbActorWatch.h"
#include "tbTestFrame.h"

namespace DoroDoduzuSpinTests {

namespace {

using K = DoroDoduzu;

using SpinGym = KingTestGym;

}  // namespace

TEST(DoroDoduzuSpinTest, TheSpinLaunchesByItsBounceKind) {
    SpinGym gym;
    K* king = gym.KingInTheAir(20.0f);
    const struct {
        int32 kind;
        f32 launch;
    } cases[] = {{K::kBounceKind_Recoil, 24.0f}, {K::kBounceKind_ReboundUp, 34.0f}, {K::kBounceKind_Rebound, 24.0f},
                 {K::kBounceKind_Jolt, 38.5f},   {K::kBounceKind_Impulse, 38.5f},   {K::kBounceKind_SpinOff, 13.0f}};
    for (const auto& c : cases) {
        king->SetLaunchSpeed(13.0f);
        king->SetBounceKind(c.kind);
        gym.Enter(king, K::kState_SpinBounce);
        EXPECT_FLOAT_EQ(king->GetLaunchSpeed(), c.launch) << c.kind;
        gym.Enter(king, Player::kPlayerState_Fall);
    }
}

TEST(DoroDoduzuSpinTest, BouncesPickTheirLaunchByHitFlagsAndKeepAFreshHigherOne) {
    SpinGym gym;
    K* king = gym.KingInTheAir(20.0f);
    gym.Enter(king, K::kState_SpinBounce);
    king->GetState().CancelPendingState();
    king->OnAttackLanded(nullptr, 0x40u);
    EXPECT_FLOAT_EQ(king->GetLaunchSpeed(), 24.0f) << "the big bounce";
    king->OnAttackLanded(nullptr, 0x10u);
    EXPECT_FLOAT_EQ(king->GetLaunchSpeed(), 24.0f) << "still fresh: the higher launch stays";
    gym.Frames(3);
    ASSERT_EQ(king->GetBounceFresh(), 0);
    king->OnAttackLanded(nullptr, 0x10u);
    EXPECT_FLOAT_EQ(king->GetLaunchSpeed(), 10.0f) << "the small bounce once the counter ran down";
    gym.Frames(3);
    king->SetLaunchSpeed(0.0f);
    king->OnAttackLanded(nullptr, 0x30u);
    EXPECT_FLOAT_EQ(king->GetLaunchSpeed(), 10.0f) << "0x10 wins over 0x20";
    gym.Frames(3);
    king->SetLaunchSpeed(0.0f);
    king->OnAttackLanded(nullptr, 0x20u);
    EXPECT_FLOAT_EQ(king->GetLaunchSpeed(), 18.0f);
}

TEST(DoroDoduzuSpinTest, TheSpinStrikesOnlyWhileFallingAndLandsBackInTheSharedStates) {
    SpinGym gym;
    K* king = gym.King();
    king->SetBounceKind(DoroDoduzu::kBounceKind_Recoil);
    gym.Enter(king, K::kState_SpinBounce);
    bool rose = false, struckRising = false, struckFalling = false;
    for (int32 i = 0; i < 240 && king->GetPlayerState() == K::kState_SpinBounce; ++i) {
        gym.Frames(1);
        if (king->GetTimeInState() <= 0.1f) continue;
        const bool falling = king->GetBodyVelocity().y <= 0.0f;
        const bool strikes = (king->GetCombat().GetAttackMask() & 0x10u) != 0;
        rose = rose || !falling;
        if (strikes && !falling) struckRising = true;
        if (strikes && falling) struckFalling = true;
    }
    EXPECT_TRUE(rose) << "the launch";
    EXPECT_FALSE(struckRising);
    EXPECT_TRUE(struckFalling);
    EXPECT_LT(king->GetPlayerState(), int32(K::kState_Bash)) << "landed";
}

TEST(DoroDoduzuSpinTest, EachChargePressStepsUpToFiveAndPuffsAndLettingGoOfDownRolls) {
    const struct {
        int32 presses;
        int32 chain;
        f32 speed;
    } cases[] = {{3, 3, 33.0f}, {6, 5, 47.0f}};
    for (const auto& c : cases) {
        SpinGym gym;
        g_sessionManager.SetFlag(259, true);
        K* king = gym.King();
        king->SetScriptedInput(Player::kScripted_DownHeld, true);
        king->SetScriptedInput(Player::kScripted_AttackPressed, true);
        gym.Frames(1);
        king->SetScriptedInput(Player::kScripted_AttackPressed, false);
        gym.Frames(1);
        ASSERT_EQ(king->GetPlayerState(), int32(K::kState_CannonballCharge));
        for (int32 i = 0; i < c.presses; ++i) {
            king->SetScriptedInput(Player::kScripted_AttackPressed, true);
            gym.Frames(1);
            king->SetScriptedInput(Player::kScripted_AttackPressed, false);
            gym.Frames(1);
        }
        EXPECT_EQ(king->GetChainCount(), c.chain);
        EXPECT_EQ(king->GetPuffCount(), c.presses) << "one puff a press";
        king->SetScriptedInput(Player::kScripted_DownHeld, false);
        gym.Frames(1);
        ASSERT_EQ(king->GetPlayerState(), int32(K::kState_Roll));
        EXPECT_FLOAT_EQ(std::fabs(king->GetBashSpeed()), c.speed);
    }
}

TEST(DoroDoduzuSpinTest, AJumpAtFullRunIsACannonballAndAStandingOneIsNot) {
    for (const bool run : {true, false}) {
        SpinGym gym;
        K* king = gym.King();
        king->SetScriptedInput(Player::kScripted_RightHeld, run);
        gym.Frames(60);
        king->SetScriptedInput(Player::kScripted_JumpPressed, true);
        bool cannonball = false;
        for (int32 i = 0; i < 10; ++i) {
            gym.Frames(1);
            king->SetScriptedInput(Player::kScripted_JumpPressed, false);
            cannonball = cannonball || king->GetAnim()->IsPlaying("cannonballSpin");
        }
        king->SetScriptedInput(Player::kScripted_RightHeld, false);
        EXPECT_EQ(cannonball, run) << run;
    }
}

TEST(DoroDoduzuSpinTest, AFallingSpinSinksIntoADigPileThenPopsOutIntoTheBounce) {
    SpinGym gym;
    DigTestKit::WriteBundles();
    ObjectTestScreen& screen = gym.Screen();
    auto* pile =
        new DigPile(&screen.Env(), screen.MakePoint({}, tbVector3(1.2f, 0.8f, 0.0f)), tbVector3(1.2f, 0.0f, 0.0f));
    screen.AddToScreen(pile);
    K* king = gym.KingInTheAir(5.0f);
    king->SetBounceKind(DoroDoduzu::kBounceKind_SpinOff);
    gym.Enter(king, K::kState_SpinBounce);
    const f32 restY = king->GetAnim()->GetOffset().y;
    int32 sinkFrames = 0;
    f32 deepest = 0.0f, nearest = 10.0f;
    const f32 pileHealth = pile->GetCombat().GetHealth();
    tbActorWatch watch(pile);
    bool dug = false;
    bool bouncedOut = false;
    for (int32 i = 0; i < 180 && !bouncedOut; ++i) {
        gym.Frames(1);
        const int32 s = king->GetPlayerState();
        if (s == K::kState_SinkingSpin) {
            if (++sinkFrames == 1) {
                EXPECT_EQ(king->GetSinkTarget(), pile);
            }
            dug = dug || watch.IsDeleted() || pile->GetCombat().GetHealth() < pileHealth;
            deepest = std::min(deepest, king->GetAnim()->GetOffset().y - restY);
            nearest = std::min(nearest, std::fabs(king->GetPosition().x - 1.2f));
        }
        bouncedOut = sinkFrames > 0 && s == K::kState_SpinBounce;
    }
    // The spin digs on inside the pile; he comes out after 0.77 s, or once it is dug out.
    EXPECT_GT(sinkFrames, 10);
    EXPECT_LE(sinkFrames, 47);
    EXPECT_TRUE(dug);
    EXPECT_LT(deepest, -0.5f) << "the sprite sinks";
    EXPECT_LT(nearest, 1.0f) << "drawn toward the pile's middle";
    ASSERT_TRUE(bouncedOut);
    EXPECT_FLOAT_EQ(king->GetLaunchSpeed(), 18.0f);
    EXPECT_FLOAT_EQ(king->GetAnim()->GetOffset().y, restY);

    // Outside a spin a blow on the pile is an ordinary one.
    auto* other =
        new DigPile(&screen.Env(), screen.MakePoint({}, tbVector3(-20.0f, 0.8f, 0.0f)), tbVector3(-20.0f, 0.0f, 0.0f));
    screen.AddToScreen(other);
    K* standing = gym.King(-20.0f);
    standing->OnAttackLanded(&other->GetCombat(), 0x10u);
    gym.Frames(1);
    EXPECT_NE(standing->GetPlayerState(), int32(K::kState_SinkingSpin));
}

}  // namespace DoroDoduzuSpinTests
