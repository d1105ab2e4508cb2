#include <gtest/gtest.h>

#include <cmath>

#include "KingTestGym.h"
#include "anim/tbAnimComponent.h"
#include "framework/DialogueCardMatch.h"
#include "framework/DialogueManager.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/FairyFollower.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"

namespace DoroDoduzuSeatTests {

namespace {

using K = DoroDoduzu;

/// A card match that lasts until the test ends it: it keeps the dialogue from being finished.
class SeatHeldMatch : public DialogueCardMatch {
public:
    explicit SeatHeldMatch(bool* done) : m_done(done) {}
    void Start() override {}
    void Update(f32) override {}
    bool IsDone() const override { return *m_done; }
    const char* GetResultKey() const override { return nullptr; }

private:
    bool* m_done;
};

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
    EXPECT_FALSE(king->IsOffSeat());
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
    EXPECT_TRUE(king->IsOffSeat());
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

TEST(DoroDoduzuSeatTest, PresentingGathersTheFairiesHeHoldsBesideHimAndLetsThemGoAfter) {
    KingTestGym gym;
    K* king = gym.King();
    const tbVector3 away = king->GetPosition() + tbVector3(-8.0f, 3.0f, 0.0f);
    FairyFollower* held = nullptr;
    FairyFollower* loose = nullptr;
    for (FairyFollower** f : {&held, &loose}) {
        FairyFollower::Def def;
        def.position = away;
        def.kind = FairyFollower::kKind_Zova;
        def.mode = FairyFollower::kMode_Level;
        *f = new FairyFollower(&gym.Screen().Env(), nullptr, nullptr, def);
        gym.Screen().Env().AddActor(*f);
    }
    held->MoveTo(away.x, away.y, away.z);
    gym.Frames(2);
    ASSERT_TRUE(held->IsBusy());
    ASSERT_FALSE(loose->IsBusy());
    bool matchDone = false;
    DialogueManager::GetInstance().SetCardMatch(new SeatHeldMatch(&matchDone));
    KingTestGym::Enter(king, K::kState_PresentItem);
    gym.Frames(240);
    EXPECT_EQ(king->GetState().GetState(), K::kState_PresentItem) << "the pose lasts while the words run";
    EXPECT_TRUE(held->IsHeld());
    EXPECT_FALSE(loose->IsHeld()) << "only the fairies he holds gather";
    const tbVector3 beside = king->GetPosition() + tbVector3(1.4f * (king->IsFacingRight() ? 1.0f : -1.0f), 1.8f, 0.0f);
    EXPECT_NEAR(held->GetPosition().x, beside.x, 0.1f) << "it hovers at his raised hand";
    EXPECT_NEAR(held->GetPosition().y, beside.y, 0.1f);
    matchDone = true;
    ASSERT_TRUE(SeatRunUntil(gym, king, Player::kPlayerState_Idle, 3));
    DialogueManager::GetInstance().SetCardMatch(nullptr);
    EXPECT_FALSE(held->IsHeld()) << "let go when the pose ends";
    EXPECT_NEAR(held->GetPosition().x, away.x, 1e-4f);
}

TEST(DoroDoduzuSeatTest, APresentRequestWaitsUntilHeStandsIdleAndIsTakenThere) {
    KingTestGym gym;
    K* king = gym.King();
    KingTestGym::Enter(king, K::kState_ScriptIdle);
    king->RequestPresent();
    gym.Frames(3);
    EXPECT_EQ(king->GetState().GetState(), K::kState_ScriptIdle);
    EXPECT_TRUE(king->HasPresentRequest());
    // Back in idle he takes it: the pose clears it on entry.
    king->RequestPlayerState(Player::kPlayerState_Idle);
    gym.Frames(2);
    EXPECT_FALSE(king->HasPresentRequest());
}

}  // namespace DoroDoduzuSeatTests
