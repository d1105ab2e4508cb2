// The mimic ball pile and its ball: a struck pile wiggles and pops out one ball at most, a
// ball that falls out of the view is gone and the pile can make another, a bat's launch blow
// knocks a ball away beyond further play, a kick rolls it to rest, and a dropped ball bounces
// twice and settles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EnemyTestKit.h"
#include "SampleBundleCache.h"
#include "combat/AttackData.h"
#include "enemies/MimicBall.h"
#include "tbActorWatch.h"
#include "tbSampleTower.h"
#include "tbTestFrame.h"

namespace MimicBallTests {

namespace {

using MB = MimicBall;

class MimicBallTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        EXPECT_TRUE(SampleBundleCache::Write(&tbSampleTower::Write, ".", &error)) << error;
    }
    MB* Pile() {
        auto* pile = m_kit.Spawn<MB>({{"kind", "pile"}}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f));
        pile->SetCullMode(tbActor::kCull_Never);
        m_kit.Frames(1);
        return pile;
    }
    MB* Ball(const tbVector3& at, f32 facing = 1.0f) {
        auto* ball = new MB(m_kit.ScreenEnv(), nullptr, at, tbVector3(facing, 1.0f, 1.0f));
        ball->SetCullMode(tbActor::kCull_Never);
        m_kit.AddToScreen(ball);
        return ball;
    }
    EnemyTestKit m_kit;
};

}  // namespace

TEST_F(MimicBallTest, AStruckPileWigglesOutOneBallAtMost) {
    MB* pile = Pile();
    EXPECT_EQ(pile->GetTypeKey(), 0) << "the pet does not play with the pile";
    const AttackData blow = EnemyTestKit::Blow(26, tbVector3(-2.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(pile->GetHitFlags(blow), MB::kStruckAnswer);
    EXPECT_EQ(pile->GetHitFlags(EnemyTestKit::Blow(1, tbVector3())), 0u) << "only sweeps and thrusts stir it";
    pile->OnDamaged(blow);
    m_kit.Frames(1);
    ASSERT_EQ(pile->GetState(), MB::kState_Wiggle);
    EXPECT_EQ(pile->GetHitFlags(blow), 0u) << "not again while it wiggles";
    m_kit.RunFor(0.3f);
    EXPECT_EQ(pile->GetPileBall(), nullptr);
    m_kit.RunFor(0.15f);
    MB* ball = pile->GetPileBall();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetTypeKey(), MB::kTypeKey);
    EXPECT_EQ(ball->GetState(), MB::kState_Ball);
    EXPECT_GT(ball->GetVelocity().x, 0.0f) << "out the way the blow pushed";
    m_kit.RunFor(0.5f);
    EXPECT_EQ(pile->GetState(), MB::kState_Pile);
    pile->OnDamaged(blow);
    m_kit.RunFor(1.0f);
    EXPECT_EQ(pile->GetPileBall(), ball) << "its ball is still out: no second one";
}

TEST_F(MimicBallTest, ABallOutOfTheViewIsGoneAndThePileMakesAnother) {
    MB* pile = Pile();
    pile->OnDamaged(EnemyTestKit::Blow(27, tbVector3(2.0f, 0.0f, 0.0f), -1.0f));
    m_kit.RunFor(0.5f);
    MB* ball = pile->GetPileBall();
    ASSERT_NE(ball, nullptr);
    tbActorWatch watch(ball);
    ball->SetPosition(tbVector3(0.0f, -EnemyTestKit::kRoomHalfY - 6.0f, 0.0f));
    m_kit.Frames(2);
    EXPECT_TRUE(watch.IsDeleted());
    EXPECT_EQ(pile->GetPileBall(), nullptr);
    m_kit.RunFor(0.5f);
    pile->OnDamaged(EnemyTestKit::Blow(27, tbVector3(2.0f, 0.0f, 0.0f), -1.0f));
    m_kit.RunFor(0.5f);
    EXPECT_NE(pile->GetPileBall(), nullptr);
}

TEST_F(MimicBallTest, ALaunchingBatKnocksABallAwayForGood) {
    MB* ball = Ball(tbVector3(0.0f, 3.0f, 0.0f));
    m_kit.Frames(1);
    AttackData blow = EnemyTestKit::Blow(5, tbVector3(-1.0f, 3.0f, 0.0f), 1.0f);
    blow.SetFlags(0x400);
    ball->OnDamaged(blow);
    EXPECT_TRUE(ball->IsKnockedAway());
    EXPECT_EQ(ball->GetVelocity().x, MB::kKnockAwaySpeed);
    EXPECT_EQ(ball->GetVelocity().y, MB::kKnockAwaySpeed);
    EXPECT_EQ(ball->GetHitFlags(EnemyTestKit::Blow(26, tbVector3())), 0u);
    // A plain blow sends it the way it pushes.
    MB* other = Ball(tbVector3(6.0f, 3.0f, 0.0f));
    m_kit.Frames(1);
    other->OnDamaged(EnemyTestKit::Blow(26, tbVector3(8.0f, 3.0f, 0.0f), -1.0f));
    EXPECT_LT(other->GetVelocity().x, -7.9f);
    EXPECT_GT(other->GetVelocity().y, 13.9f);
    EXPECT_EQ(other->m_holdOff, MB::kKickCooldown);
}

TEST_F(MimicBallTest, ADroppedBallBouncesTwiceAndAKickRollsItToRest) {
    MB* ball = Ball(tbVector3(0.0f, 6.0f, 0.0f));
    int32 maxBounces = 0;
    for (int32 i = 0; i < 240; ++i) {
        m_kit.Frames(1);
        maxBounces = std::max(maxBounces, ball->GetBounces());
    }
    EXPECT_EQ(maxBounces, 2);
    EXPECT_NEAR(ball->GetVelocity().y, 0.0f, 0.5f) << "settled";
    ball->Kick(tbVector3(14.0f, 0.0f, 0.0f));
    EXPECT_EQ(ball->GetRollDeceleration(), 7.0f);
    EXPECT_EQ(ball->GetBounces(), 0);
    const f32 from = ball->GetPosition().x;
    m_kit.RunFor(3.0f);
    EXPECT_EQ(ball->GetVelocity().x, 0.0f) << "rolled to rest";
    // 14 slowing by 7 each second: about two seconds and 14 units of roll (less by the
    // body's frame steps), not a slide to the wall.
    EXPECT_NEAR(ball->GetPosition().x - from, 13.0f, 2.0f);
}

}  // namespace MimicBallTests
