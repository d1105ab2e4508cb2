// The ladder state on the moves level's ladder (x -30, from the floor at 0 up to 20): climbing
// by scripted buttons, the get-up over the top, leaving at the bottom and by a jump.
#include <gtest/gtest.h>

#include <string>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbSamplePlayer.h"
#include "tbToolFiles.h"
#include "tbTestFrame.h"

namespace PlayerLadderStateTests {

namespace {

constexpr f32 kLadderX = f32(tbSamplePlayer::kMovesLadderX);
using P = Player;

class PlayerLadderStateTest : public ::testing::Test {
protected:
    /// The hero standing at the foot of the ladder, the camera on it.
    TestHero* AtLadder() {
        std::string error;
        EXPECT_TRUE(tbToolFiles::Write(m_screen.Folder().File("moves.lvb"), tbSamplePlayer::MovesLevel(), &error))
            << error;
        m_screen.Reset(gkEnv::kMode_Stage);
        m_screen.Env().LoadLevel("moves.lvb");
        m_screen.Camera().SetPosition(tbVector3(kLadderX, 8.0f, 0.0f));
        TestHero* hero = m_screen.AddHero(0, nullptr, tbVector3(kLadderX + 0.3f, 2.0f, 0));
        hero->RequestPlayerState(P::kPlayerState_Fall);
        Frames(60);
        return hero;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    int32 FramesUntil(TestHero* hero, int32 state, int32 limit) {
        for (int32 i = 1; i <= limit; ++i) {
            Frames(1);
            if (hero->GetPlayerState() == state) return i;
        }
        return -1;
    }
    /// Holding up until the hero is on the ladder and `frames` more.
    void Climb(TestHero* hero, int32 frames) {
        hero->SetScriptedInput(P::kScripted_UpHeld, true);
        ASSERT_GT(FramesUntil(hero, P::kPlayerState_Ladder, 5), 0);
        Frames(frames);
    }

    PlayerTestScreen m_screen;
};

TEST_F(PlayerLadderStateTest, TheHeroClimbsGetsUpOverTheTopAndStandsAboveIt) {
    TestHero* hero = AtLadder();
    ASSERT_TRUE(hero->IsOnGround());
    ASSERT_TRUE(hero->IsTouchingLadder());
    ASSERT_NE(hero->GetLadder(), nullptr);
    // The top as the body reports it (its extents carry the broad phase's margin).
    const f32 top = hero->GetLadder()->GetPosition().y + hero->GetLadder()->GetHalfExtents().y;
    EXPECT_NEAR(top, 20.0f, 0.15f);
    const f32 y0 = hero->GetPosition().y;
    Climb(hero, 0);
    EXPECT_EQ(hero->GetFlags().GetFlagWord() & 0x500000u, 0x500000u) << "the ladder's capability word";
    EXPECT_FLOAT_EQ(hero->GetPosition().x, kLadderX) << "snapped onto the ladder";
    EXPECT_TRUE(hero->GetAnim()->IsPlaying("ladderClimb"));
    Frames(60);
    EXPECT_NEAR(hero->GetPosition().y, y0 + 6.0f, 0.3f) << "6 units a second";

    // Nothing held: the pose and the climb stop.
    hero->SetScriptedInput(P::kScripted_UpHeld, false);
    Frames(2);
    const f32 held = hero->GetPosition().y;
    Frames(30);
    EXPECT_NEAR(hero->GetPosition().y, held, 0.01f);
    EXPECT_EQ(hero->GetAnim()->GetSpeed(), 0.0f);

    // Near the top the get-up plays; when it ends the hero stands 1.4 above the top.
    hero->SetScriptedInput(P::kScripted_UpHeld, true);
    for (int32 i = 0; i < 240 && !hero->GetAnim()->IsPlaying("ladderClimbGetUp"); ++i) Frames(1);
    ASSERT_TRUE(hero->GetAnim()->IsPlaying("ladderClimbGetUp"));
    EXPECT_NEAR(hero->GetPosition().y, top + 1.1f, 0.05f);
    EXPECT_GT(FramesUntil(hero, P::kPlayerState_Idle, 40), 0);
    EXPECT_NEAR(hero->GetPosition().y, top + 1.4f, 0.05f);
    EXPECT_FLOAT_EQ(hero->GetGravity(), P::kGravity);
    EXPECT_NE(hero->GetBody()->GetMaskBits() & 0x2u, 0u) << "mask bit 2 returns on leaving";
}

TEST_F(PlayerLadderStateTest, LeavingAtTheBottomAndByAJump) {
    const struct {
        const char* what;
        bool upHeld, downHeld, jump;
        int32 climbFrames;
        int32 state;
        f32 regrab;
    } cases[] = {
        {"down at the bottom on ground", false, true, false, 0, P::kPlayerState_Idle, 0.0f},
        {"a jump without up drops off", false, false, true, 30, P::kPlayerState_Fall, 0.2f},
        {"a jump with up held stays on", true, false, true, 30, P::kPlayerState_Ladder, 0.0f},
    };
    for (const auto& c : cases) {
        TestHero* hero = AtLadder();
        Climb(hero, c.climbFrames);
        hero->SetScriptedInput(P::kScripted_UpHeld, c.upHeld);
        hero->SetScriptedInput(P::kScripted_DownHeld, c.downHeld);
        const f32 vy = hero->GetBodyVelocity().y;
        if (c.jump) hero->SetScriptedInput(P::kScripted_JumpPressed, true);
        Frames(2);
        hero->SetScriptedInput(P::kScripted_JumpPressed, false);
        if (c.state == P::kPlayerState_Idle) FramesUntil(hero, c.state, 20);
        EXPECT_EQ(hero->GetPlayerState(), c.state) << c.what;
        EXPECT_NEAR(hero->GetLadderRegrabDelay(), c.regrab, 1.5f * kFrame) << c.what;
        if (c.state == P::kPlayerState_Fall) {
            EXPECT_LE(hero->GetBodyVelocity().y, vy) << c.what << ": no upward speed";
        }
        hero->SetScriptedInput(P::kScripted_UpHeld, false);
        hero->SetScriptedInput(P::kScripted_DownHeld, false);
    }
}

}  // namespace

}  // namespace PlayerLadderStateTests
