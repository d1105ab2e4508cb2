#include <gtest/gtest.h>

#include <cmath>

#include "KingTestGym.h"
#include "anim/tbAnimComponent.h"
#include "heroes/DoroDoduzu.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"

namespace DoroDoduzuSeatTests {

namespace {

using K = DoroDoduzu;

bool SeatRunUntil(KingTestGym& gym, K* king, int32 state, int32 limit) {
    for (int32 i = 0; i < limit && king->GetState().GetState() != state; ++i) gym.Frames(1);
    return king->GetState().GetState() == state;
}

}  // namespace

TEST(DoroDoduzuSeatTest, HeHopsToTheSeatSitsThroughTheMatchAndStepsOffOnOneFrame) {
    KingTestGym gym;
    K* king = gym.King();
    king->SetHasControl(false);
    const f32 seatX = king->GetPosition().x + 3.0f;
    king->MoveToPoint(seatX, 0.0f, 0.0f, seatX + 5.0f, 0.0f, 0.0f);
    gym.Frames(1);
    EXPECT_EQ(king->GetState().GetState(), K::kState_ScriptedWalk);
    EXPECT_GT(tbPhysicsUtils::GetBodyVelocity(king->GetBody()).y, 0.0f) << "he hops";
    ASSERT_TRUE(SeatRunUntil(gym, king, K::kState_SitDown, 120));
    EXPECT_NEAR(king->GetPosition().x, seatX, 0.05f);
    EXPECT_NEAR(king->GetPosition().y, 1.41f, 0.05f) << "he sits on the seat, above its point";
    EXPECT_TRUE(king->IsFacingRight()) << "he turns toward the table";
    ASSERT_TRUE(SeatRunUntil(gym, king, K::kState_Seated, 60));
    EXPECT_FALSE(king->IsSeatedSettled());
    gym.Frames(30);
    EXPECT_EQ(king->GetState().GetState(), K::kState_Seated) << "without input or a request he stays";
    EXPECT_TRUE(king->IsSeatedSettled());
    king->RequestStandUp();
    ASSERT_TRUE(SeatRunUntil(gym, king, K::kState_StandUp, 3));
    int32 stepped = 0;
    for (int32 i = 0; i < 120 && king->GetState().GetState() == K::kState_StandUp; ++i) {
        gym.Frames(1);
        const f32 vx = tbPhysicsUtils::GetBodyVelocity(king->GetBody()).x;
        if (std::fabs(vx - 5.0f) < 0.01f) ++stepped;
    }
    EXPECT_EQ(king->GetState().GetState(), Player::kPlayerState_Idle);
    EXPECT_EQ(stepped, 1) << "the stand-up step lasts a single frame";
}

TEST(DoroDoduzuSeatTest, GivenControlBackTheSeatedKingStandsUp) {
    KingTestGym gym;
    K* king = gym.King();
    king->SetHasControl(false);
    KingTestGym::Enter(king, K::kState_Seated);
    gym.Frames(5);
    EXPECT_EQ(king->GetState().GetState(), K::kState_Seated);
    king->SetHasControl(true);
    EXPECT_TRUE(SeatRunUntil(gym, king, K::kState_StandUp, 3));
}

TEST(DoroDoduzuSeatTest, PresentingAnItemEndsOnceNoDialogueRuns) {
    KingTestGym gym;
    K* king = gym.King();
    KingTestGym::Enter(king, K::kState_PresentItem);
    // No dialogue is open in the gym, so the pose ends on its first update.
    EXPECT_TRUE(SeatRunUntil(gym, king, Player::kPlayerState_Idle, 3));
}

}  // namespace DoroDoduzuSeatTests
