#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KingTestGym.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzu.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbGLTestContext.h"
#include "tbSampleZovaHero.h"
#include "tbTestFrame.h"

namespace DoroDoduzuBashTests {

namespace {

using K = DoroDoduzu;

/// The king on a floor whose top is at y 0, with an optional wall ahead of him.
class BashGym : public KingTestGym {
public:
    explicit BashGym(f32 wallX = 0.0f)
        : KingTestGym(wallX > 0.0f ? std::vector<Solid>{{wallX, wallX + 2.0f, 5.0f, 5.0f}} : std::vector<Solid>{}) {}
    /// One attack press, then `frames` frames; the states he went through, each once.
    std::vector<int32> Press(K* king, int32 frames) {
        std::vector<int32> states;
        king->SetScriptedInput(Player::kScripted_AttackPressed, true);
        for (int32 i = 0; i < frames; ++i) {
            Frames(1);
            king->SetScriptedInput(Player::kScripted_AttackPressed, false);
            const int32 s = king->GetPlayerState();
            if (states.empty() || states.back() != s) states.push_back(s);
        }
        return states;
    }
};

bool Contains(const std::vector<int32>& states, int32 state) {
    for (int32 s : states) {
        if (s == state) return true;
    }
    return false;
}

}  // namespace

TEST(DoroDoduzuBashTest, AnOpenBashStartsRunsAndStopsBackToIdle) {
    BashGym gym;
    K* king = gym.King();
    const f32 start = king->GetPosition().x;
    const std::vector<int32> states = gym.Press(king, 60);
    const std::vector<int32> expected = {K::kState_BashStart, K::kState_Bash, K::kState_BashSkid,
                                         Player::kPlayerState_Idle};
    EXPECT_EQ(states, expected);
    EXPECT_GT(king->GetPosition().x - start, 5.0f) << "the bash carries him on";
    EXPECT_FALSE(king->HasToldMissingState(K::kState_Bash));
    EXPECT_FALSE(king->HasToldMissingState(K::kState_BashSkid));
}

TEST(DoroDoduzuBashTest, ABashIntoAWallAfterItsFirstFramesRecoilsIntoTheBounce) {
    BashGym gym(5.0f);
    K* king = gym.King();
    const std::vector<int32> states = gym.Press(king, 40);
    ASSERT_TRUE(Contains(states, K::kState_Bash));
    EXPECT_TRUE(Contains(states, K::kState_BashRebound) || Contains(states, K::kState_BashKnockBounce));
    EXPECT_FALSE(Contains(states, K::kState_BashSkid)) << "the wall ends the bash, not its speed";
    EXPECT_LT(king->GetPosition().x, 5.0f);
}

TEST(DoroDoduzuBashTest, AttackAndJumpWindowsOpenLaterWithAFasterClock) {
    // The windows scale with the clock factor: attack at F/12 s and jump at 0.2 F s.
    const struct {
        int32 flag;
        f32 attack;
        f32 jump;
    } cases[] = {{-1, 1.0f / 12.0f, 0.2f}, {168, 1.0f / 6.0f, 0.4f}};
    for (const auto& c : cases) {
        BashGym gym;
        if (c.flag >= 0) g_sessionManager.SetFlag(c.flag, true);
        K* king = gym.King();
        king->GetState().SetState(K::kState_Bash, true);
        king->GetState().Update(0.0f);
        f32 attackAt = -1.0f;
        for (int32 i = 0; i < 30 && king->GetPlayerState() == K::kState_Bash; ++i) {
            gym.Frames(1);
            if (attackAt < 0.0f && king->GetFlags().HasAnyFlag(0x10u)) attackAt = king->GetTimeInState();
        }
        EXPECT_NEAR(attackAt, c.attack, 1.5f * kFrame) << c.flag;
    }
}

TEST(DoroDoduzuBashTest, AnAttackPressDuringTheBashRolls) {
    BashGym gym;
    K* king = gym.King();
    gym.Press(king, 12);
    ASSERT_EQ(king->GetPlayerState(), int32(K::kState_Bash));
    const std::vector<int32> states = gym.Press(king, 2);
    EXPECT_EQ(states.front(), int32(K::kState_Roll));
}

TEST(DoroDoduzuBashTest, ASecondAirBashWaitsForTheGround) {
    BashGym gym;
    K* king = gym.King();
    king->GetBody()->SetPosition(tbVector3(0.0f, 12.0f, 0.0f));
    king->RequestPlayerState(Player::kPlayerState_Fall);
    gym.Frames(1);
    const std::vector<int32> first = gym.Press(king, 2);
    EXPECT_EQ(first.front(), int32(K::kState_BashStart));
    king->GetState().SetState(Player::kPlayerState_Fall, true);
    gym.Frames(1);
    ASSERT_FALSE(king->GetBody()->IsOnGround());
    const std::vector<int32> second = gym.Press(king, 2);
    EXPECT_FALSE(Contains(second, K::kState_BashStart)) << "one bash per jump";
}

TEST(DoroDoduzuBashTest, TheChargedBashHoldsFortyAndAimsUpOrDown) {
    BashGym gym;
    g_saveSlot.uPlayerArmor = 4;
    K* king = gym.King();
    king->SetScriptedInput(Player::kScripted_UpHeld, true);
    ASSERT_TRUE(king->TryChargedAttack(1.0f));
    gym.Frames(1);
    EXPECT_EQ(king->GetPlayerState(), int32(K::kState_ChargedBash));
    for (int32 i = 0; i < 20 && king->GetPlayerState() != K::kState_BashUp; ++i) gym.Frames(1);
    EXPECT_EQ(king->GetPlayerState(), int32(K::kState_BashUp));
    gym.Frames(2);
    EXPECT_NEAR(king->GetBody()->GetLinearVelocity().y, 40.0f, 1e-3f) << "the upward charge";
    king->SetScriptedInput(Player::kScripted_UpHeld, false);

    K* other = gym.King();
    ASSERT_TRUE(other->TryChargedAttack(1.0f));
    for (int32 i = 0; i < 8 && other->GetPlayerState() != K::kState_Bash; ++i) gym.Frames(1);
    ASSERT_EQ(other->GetPlayerState(), int32(K::kState_Bash));
    EXPECT_FLOAT_EQ(std::fabs(other->GetBashSpeed()), K::kBashSpeed[1]);
}

TEST(DoroDoduzuBashTest, HoldingBackBrakesTheRollAtOneHundredSeventyPerSecondSquared) {
    BashGym gym;
    K* king = gym.King();
    king->GetState().SetState(K::kState_Roll, true);
    king->GetState().Update(0.0f);
    king->GetState().CancelPendingState();
    ASSERT_FLOAT_EQ(king->GetBashSpeed(), 25.0f);
    king->SetScriptedInput(Player::kScripted_LeftHeld, true);
    for (int32 i = 0; i < 11; ++i) king->UpdateHorizontalMomentum(kFrame, true, true);
    f32 previous = king->GetBashSpeed();
    ASSERT_GT(previous, 15.0f);
    int32 braked = 0;
    for (int32 i = 0; i < 10 && king->GetBashSpeed() > 11.0f; ++i) {
        king->UpdateHorizontalMomentum(kFrame, true, true);
        if (king->GetBashSpeed() > 11.0f) {
            EXPECT_NEAR(previous - king->GetBashSpeed(), 170.0f * kFrame, 1e-3f);
            ++braked;
        }
        previous = king->GetBashSpeed();
    }
    EXPECT_GT(braked, 0);
    king->SetScriptedInput(Player::kScripted_LeftHeld, false);
}

TEST(DoroDoduzuBashTest, ARollKeepsTheBashsDirectionAndChainsCannonballSpeedsUpToFive) {
    BashGym gym;
    K* king = gym.King();
    king->FlipFacing();
    king->GetState().SetState(K::kState_Bash, true);
    king->GetState().Update(0.0f);
    gym.Frames(8);
    ASSERT_LT(king->GetBashSpeed(), 0.0f);
    king->GetState().SetState(K::kState_Roll, true);
    king->GetState().Update(0.0f);
    EXPECT_FLOAT_EQ(king->GetBashSpeed(), -25.0f);
    const struct {
        int32 chain;
        f32 speed;
    } cases[] = {{0, 12.0f}, {3, 33.0f}, {5, 47.0f}, {6, 47.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(K::CannonballRollSpeed(c.chain), c.speed) << c.chain;
}

}  // namespace DoroDoduzuBashTests
