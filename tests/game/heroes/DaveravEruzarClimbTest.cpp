#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReaperTestGym.h"
#include "anim/tbAnimComponent.h"
#include "heroes/DaveravEruzar.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "tbSampleEffects.h"

namespace DaveravEruzarClimbTests {

namespace {

/// A wall from x 2 to 12 standing on the floor, its top edge at `top`.
std::vector<ReaperTestGym::Solid> Wall(f32 top) { return {{2.0f, 12.0f, top, top + 3.0f}}; }

/// Runs him at the wall and jumps; true once he is climbing (or, `orTop`, already at its top).
bool JumpAtTheWall(ReaperTestGym& gym, DaveravEruzar* reaper, bool orTop = false) {
    reaper->SetScriptedInput(Player::kScripted_RightHeld, true);
    gym.Frames(20);
    gym.Press(reaper, Player::kScripted_JumpPressed);
    for (int32 i = 0; i <= 60; ++i) {
        const int32 s = reaper->GetPlayerState();
        if (s == DaveravEruzar::kState_WallClimb || (orTop && s == DaveravEruzar::kState_WallClimbEnd)) return true;
        if (i < 60) gym.Frames(1);
    }
    return false;
}

}  // namespace

TEST(DaveravEruzarClimbRules, OneSidedWallsHoldHimFromTheirOpenSideOnly) {
    struct Row {
        uint64 flags;
        bool facingRight, climbable;
    };
    const Row rows[] = {
        {0, true, true},
        {0, false, true},
        {DaveravEruzar::kWallFlag_NoRightClimb, true, false},
        {DaveravEruzar::kWallFlag_NoRightClimb, false, true},
        {DaveravEruzar::kWallFlag_NoLeftClimb, true, true},
        {DaveravEruzar::kWallFlag_NoLeftClimb, false, false},
        {DaveravEruzar::kWallFlag_NoRightClimb | DaveravEruzar::kWallFlag_NoLeftClimb, true, false},
        {DaveravEruzar::kWallFlag_NoRightClimb | DaveravEruzar::kWallFlag_NoLeftClimb, false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(DaveravEruzar::IsClimbableWall(r.flags, r.facingRight), r.climbable) << r.flags << r.facingRight;
    }
}

TEST(DaveravEruzarClimbTest, HeRunsUpATallWallAndFallsWhenTheClimbRunsOut) {
    ReaperTestGym gym(Wall(30.0f));
    DaveravEruzar* reaper = gym.Reaper(0.0f);
    ASSERT_TRUE(JumpAtTheWall(gym, reaper)) << reaper->GetPlayerState();
    EXPECT_EQ(reaper->GetClimbCount(), 1);
    EXPECT_FLOAT_EQ(reaper->GetCarriedSpeed(), DaveravEruzar::kWallKickSpeed);
    const f32 startY = reaper->GetPosition().y;
    gym.Frames(20);
    EXPECT_EQ(reaper->GetPlayerState(), DaveravEruzar::kState_WallClimb);
    EXPECT_GT(reaper->GetPosition().y, startY + 1.5f) << "he runs up the wall";
    ASSERT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Fall, 120)) << reaper->GetPlayerState();
    reaper->SetScriptedInput(Player::kScripted_RightHeld, false);
}

TEST(DaveravEruzarClimbTest, AJumpOffTheWallKicksAwayWithTheClimbsSpeed) {
    ReaperTestGym gym(Wall(30.0f));
    std::string error;
    ASSERT_TRUE(tbSampleEffects::Write(".", &error)) << error;  // the kick's spark
    DaveravEruzar* reaper = gym.Reaper(0.0f);
    ASSERT_TRUE(JumpAtTheWall(gym, reaper)) << reaper->GetPlayerState();
    gym.Frames(6);
    gym.Press(reaper, Player::kScripted_JumpPressed);
    ASSERT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Jump, 3)) << reaper->GetPlayerState();
    EXPECT_NEAR(reaper->GetCarriedSpeed(), DaveravEruzar::kWallKickSpeed, 0.5f) << "away from the wall";
    reaper->SetScriptedInput(Player::kScripted_RightHeld, false);
}

TEST(DaveravEruzarClimbTest, AWallTopReachedAtOnceIsHoppedWithoutThePullUp) {
    struct Row {
        f32 top;
        bool pullUp;
    };
    // A top just above his hands as he leaves the floor is hopped at once; a higher one is
    // pulled up to first.
    for (const Row& r : {Row{3.0f, false}, Row{6.0f, true}}) {
        SCOPED_TRACE(r.top);
        ReaperTestGym gym(Wall(r.top));
        DaveravEruzar* reaper = gym.Reaper(0.0f);
        // The jump may carry him to a low top within the frame his climb starts.
        ASSERT_TRUE(JumpAtTheWall(gym, reaper, true)) << reaper->GetPlayerState();
        bool pulledUp = false;
        for (int32 i = 0; i < 90 && reaper->GetPlayerState() == DaveravEruzar::kState_WallClimb; ++i) {
            pulledUp = pulledUp || reaper->GetAnim()->IsPlaying("wallClimbEnd");
            gym.Frames(1);
        }
        ASSERT_EQ(reaper->GetPlayerState(), DaveravEruzar::kState_WallClimbEnd);
        EXPECT_EQ(pulledUp, r.pullUp);
        // The hop carries him over the top, onto the wall.
        reaper->SetScriptedInput(Player::kScripted_RightHeld, true);
        for (int32 i = 0; i < 180 && !reaper->GetBody()->IsOnGround(); ++i) gym.Frames(1);
        ASSERT_TRUE(reaper->GetBody()->IsOnGround()) << reaper->GetPlayerState();
        EXPECT_NEAR(reaper->GetPosition().y, r.top + 1.6f, 0.2f);
        reaper->SetScriptedInput(Player::kScripted_RightHeld, false);
    }
}

}  // namespace DaveravEruzarClimbTests
