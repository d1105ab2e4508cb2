// The floating sorceress's energy ball: its look by velocity (the diagonal one gives way to the
// straight one for good), the hit flags it refuses, its fresh flag, the burst on contact or at
// one second and its removal once the burst has played, the reflection that sends it back
// faster for another second, and where it starts when shot from inside a wall.
#include <gtest/gtest.h>

#include <string>

#include "physics/tbPhysicsCharacterBox2D.h"
#include "PlayerTestScreen.h"
#include "SampleBundleCache.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "fighters/btHesmalinProj.h"
#include "framework/gkEnv.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "tbSampleHesmalinFighter.h"

namespace btHesmalinProjTests {

namespace {

using Ball = btHesmalinProj;
constexpr f32 kPi = 3.14159265f;

TEST(btHesmalinProjTable, TheLookTurnsToTheWayItFlies) {
    const struct {
        bool angled;
        f32 vx, vy, turn;
    } cases[] = {
        {true, 14.0f, -14.0f, 0.0f},         {true, 14.0f, 14.0f, kPi * 0.5f}, {true, -14.0f, 14.0f, -kPi},
        {true, -14.0f, -14.0f, -kPi * 0.5f}, {false, 20.0f, 0.0f, kPi * 0.5f}, {false, -20.0f, 0.0f, -kPi * 0.5f},
        {false, 0.0f, -20.0f, 0.0f},         {false, 4.0f, 20.0f, kPi},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Ball::GetRotation(c.angled, tbVector3(c.vx, c.vy, 0.0f)), c.turn) << c.angled << c.vx << c.vy;
}

class btHesmalinProjTest : public ::testing::Test {
protected:
    btHesmalinProjTest() {
        std::string error;
        EXPECT_TRUE(SampleBundleCache::Write(&tbSampleHesmalinFighter::Write, ".", &error)) << error;
        m_screen.AddFloor();
    }
    Ball* Shoot(const tbVector3& at, const tbVector3& velocity, const tbVector3& fallback = tbVector3(0, 1, 0)) {
        auto* ball = new Ball(&m_screen.Env(), at, velocity, tbVector3(), fallback, 0);
        m_screen.Env().AddActor(ball);
        return ball;
    }
    /// Frames until the ball is gone from the screen (the limit when it never goes).
    int32 FramesUntilGone(Ball* ball, int32 limit) {
        const tbActorRef watched(ball);
        int32 frames = 0;
        while (watched.Get() && frames < limit) {
            m_screen.Frame();
            ++frames;
        }
        return frames;
    }
    static AttackData Blow(int32 type, f32 knockbackX) {
        AttackData hit;
        hit.SetType(type);
        hit.SetKnockbackDir(tbVector3(knockbackX, 2.75f, 0.0f));
        return hit;
    }
    PlayerTestScreen m_screen;
};

TEST_F(btHesmalinProjTest, ADiagonalBallFliesFreshThenStraightensAndBurstsOfOldAge) {
    Ball* ball = Shoot(tbVector3(0, 6, 0), tbVector3(14.142f, 14.142f, 0.0f));
    m_screen.Frame();
    ASSERT_NE(ball->GetBody(), nullptr);
    EXPECT_EQ(ball->GetState(), Ball::kState_Flying);
    EXPECT_TRUE(ball->IsAngled());
    EXPECT_TRUE(ball->GetAnim()->IsPlaying("energyBallAngle"));
    EXPECT_TRUE(ball->GetCombat().GetAttackData().HasFlags(uint32(Ball::kFreshFlag))) << "fresh for 0.05 s";
    m_screen.Frame();
    m_screen.Frame();
    m_screen.Frame();
    EXPECT_FALSE(ball->GetCombat().GetAttackData().HasFlags(uint32(Ball::kFreshFlag)));
    // Slowed on one axis it shows the straight look, and keeps it when the speed comes back.
    ball->GetBody()->SetVelocity(tbVector3(14.0f, 1.0f, 0.0f));
    m_screen.Frame();
    EXPECT_FALSE(ball->IsAngled());
    EXPECT_TRUE(ball->GetAnim()->IsPlaying("energyBall"));
    ball->GetBody()->SetVelocity(tbVector3(0.5f, 0.5f, 0.0f));
    m_screen.Frame();
    ball->GetBody()->SetVelocity(tbVector3(14.0f, 14.0f, 0.0f));
    m_screen.Frame();
    EXPECT_FALSE(ball->IsAngled()) << "never back to the diagonal look";
    ball->GetBody()->SetVelocity(tbVector3(0.5f, 0.5f, 0.0f));

    while (ball->GetState() == Ball::kState_Flying && ball->GetAge() < 2.0f) m_screen.Frame();
    EXPECT_EQ(ball->GetState(), Ball::kState_Burst);
    EXPECT_NEAR(ball->GetAge(), Ball::kLifeTime, 2.0f * PlayerTestScreen::kStep) << "bursts at one second";
    EXPECT_TRUE(ball->GetAnim()->IsPlaying("contact"));
    const int32 left = FramesUntilGone(ball, 120);
    EXPECT_LT(left, 120) << "gone once the burst has played";
    EXPECT_GE(left, int32(tbSampleHesmalinFighter::kContactFrames * tbSampleHesmalinFighter::kContactFrameTime /
                          PlayerTestScreen::kStep) -
                        2);
}

TEST_F(btHesmalinProjTest, RefusedBlowsPassAnyOtherBurstsItAndAReflectionSendsItBackFaster) {
    Ball* ball = Shoot(tbVector3(0, 6, 0), tbVector3(10.0f, 2.0f, 0.0f));
    m_screen.Frame();
    for (int32 type : {1, 4, 36, 57}) EXPECT_EQ(ball->GetHitFlags(Blow(type, -1.0f)), 0u) << type;
    AttackData flagged = Blow(2, -1.0f);
    flagged.AddFlags(0, 0x20);
    EXPECT_EQ(ball->GetHitFlags(flagged), 0u);
    EXPECT_EQ(ball->GetHitFlags(Blow(2, -1.0f)), 1u);

    for (int32 i = 0; i < 20; ++i) m_screen.Frame();
    ball->OnKilled(Blow(5, -1.0f));
    m_screen.Frame();
    EXPECT_EQ(ball->GetState(), Ball::kState_Reflected);
    tbVector3 v;
    ball->GetVelocity(&v);
    EXPECT_NEAR(v.x, -10.0f * Ball::kReflectSpeedUp, 1e-3f) << "back the way the blow points, 15 percent faster";
    EXPECT_NEAR(v.y, -2.0f * Ball::kReflectSpeedUp, 1e-3f);
    EXPECT_LT(ball->GetAge(), 2.0f * PlayerTestScreen::kStep) << "another full second";
    EXPECT_TRUE(ball->GetCombat().GetAttackData().HasFlags(uint32(Ball::kReflectedFlag)));
    EXPECT_FALSE(ball->GetCombat().GetAttackData().HasFlags(uint32(Ball::kFreshFlag)));

    ball->OnKilled(Blow(2, 1.0f));
    m_screen.Frame();
    EXPECT_EQ(ball->GetState(), Ball::kState_Burst) << "any other blow bursts it";
    EXPECT_EQ(ball->GetHitFlags(Blow(2, 1.0f)), 0u) << "nothing strikes a burst";
}

TEST_F(btHesmalinProjTest, ItBurstsOnTouchingTheLevelAndShotFromAWallStartsAtItsShooter) {
    // A block standing on y = 6, six high.
    m_screen.AddBlock(tbVector3(6, 6, 0), tbVector3(1, 3, 1));
    Ball* ball = Shoot(tbVector3(0, 8, 0), tbVector3(20.0f, 0.0f, 0.0f));
    int32 frames = 0;
    while (ball->GetState() != Ball::kState_Burst && frames < 60) {
        m_screen.Frame();
        ++frames;
    }
    EXPECT_EQ(ball->GetState(), Ball::kState_Burst);
    EXPECT_LT(frames, 30) << "at the block, long before its second is up";

    Ball* inWall = Shoot(tbVector3(6, 8, 0), tbVector3(20.0f, 0.0f, 0.0f), tbVector3(0, 3, 0));
    m_screen.Frame();
    EXPECT_NEAR(inWall->GetPosition().x, 0.0f, 0.5f) << "moved to its shooter";
    EXPECT_NE(inWall->GetState(), Ball::kState_Burst);
    Ball* walled = Shoot(tbVector3(6, 8, 0), tbVector3(20.0f, 0.0f, 0.0f), tbVector3(6, 10, 0));
    m_screen.Frame();
    EXPECT_EQ(walled->GetState(), Ball::kState_Burst) << "nowhere to start: it bursts at once";
}

}  // namespace

}  // namespace btHesmalinProjTests
