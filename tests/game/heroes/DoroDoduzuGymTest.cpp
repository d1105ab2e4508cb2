#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/DoroDoduzu.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbSampleZovaGym.h"
#include "tbTestFrame.h"

namespace DoroDoduzuGymTests {

namespace {

class DoroDoduzuGymTest : public SampleGameTest {
protected:
    /// Steps up to `frames` frames until the king is in `state`.
    static bool SeenState(DoroDoduzu* king, int32 state, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            if (king->GetPlayerState() == state) return true;
            StepFrames(1);
        }
        return king->GetPlayerState() == state;
    }
};

}  // namespace

TEST_F(DoroDoduzuGymTest, TheKingBashesIntoTheLowCeilingRollsAndLosesHisCrownWhenHeDies) {
    BuildHeroes();
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    Enter(GAMESTATE_ZOVA_GYM, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZOVA_GYM));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    StepFrames(120);
    gkEnvPlayer* player = screen->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    auto* king = dynamic_cast<DoroDoduzu*>(player->GetActor());
    ASSERT_NE(king, nullptr);

    ASSERT_TRUE(SeenState(king, Player::kPlayerState_Idle, 600)) << "the entrance ends";
    // Walking right he stops at the low ceiling's edge; a bash into it ends in a recoil.
    king->SetScriptedInput(Player::kScripted_RightHeld, true);
    StepFrames(60);
    king->SetScriptedInput(Player::kScripted_RightHeld, false);
    StepFrames(10);
    king->SetScriptedInput(Player::kScripted_AttackPressed, true);
    StepFrames(1);
    king->SetScriptedInput(Player::kScripted_AttackPressed, false);
    EXPECT_TRUE(SeenState(king, DoroDoduzu::kState_Bash, 20));
    bool recoiled = false;
    for (int32 i = 0; i < 30 && !recoiled; ++i) {
        StepFrames(1);
        const int32 s = king->GetPlayerState();
        recoiled = s == DoroDoduzu::kState_BashRebound || s == DoroDoduzu::kState_BashKnockBounce ||
                   s == DoroDoduzu::kState_SpinBounce;
    }
    EXPECT_TRUE(recoiled) << king->GetPlayerState();
    EXPECT_TRUE(SeenState(king, Player::kPlayerState_Idle, 240)) << king->GetPlayerState();

    // Turned back toward the open floor, a second press during the bash rolls.
    king->SetScriptedInput(Player::kScripted_LeftHeld, true);
    StepFrames(2);
    king->SetScriptedInput(Player::kScripted_LeftHeld, false);
    StepFrames(10);
    king->SetScriptedInput(Player::kScripted_AttackPressed, true);
    StepFrames(1);
    king->SetScriptedInput(Player::kScripted_AttackPressed, false);
    ASSERT_TRUE(SeenState(king, DoroDoduzu::kState_Bash, 20));
    StepFrames(6);
    king->SetScriptedInput(Player::kScripted_AttackPressed, true);
    StepFrames(1);
    king->SetScriptedInput(Player::kScripted_AttackPressed, false);
    EXPECT_TRUE(SeenState(king, DoroDoduzu::kState_Roll, 4)) << king->GetPlayerState();

    // Dying throws the crown.
    StepFrames(60);
    king->GetState().SetState(Player::kPlayerState_DeathDown, true);
    StepFrames(2);
    EXPECT_EQ(king->GetCrownsDropped(), 1);
}

}  // namespace DoroDoduzuGymTests
