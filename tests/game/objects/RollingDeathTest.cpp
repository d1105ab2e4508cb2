// The rolling ball: its speed and direction from the keys, the bounce on landing at a quarter
// of the fall with one landing sound, the turn at a wall, and the art rate from its speed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/gkEnv.h"
#include "ObjectTestScreen.h"
#include "SampleObjectScreenTest.h"
#include "combat/AttackData.h"
#include "objects/LevelObjectUtil.h"
#include "objects/RollingDeath.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbActorRef.h"
#include "tbGLTestContext.h"
#include "tbSampleLaunchers.h"
#include "tbTestFrame.h"

namespace RollingDeathTests {

namespace {

class RollingDeathTest : public SampleObjectScreenTest {
protected:
    RollingDeathTest() : SampleObjectScreenTest(&tbSampleLaunchers::WriteBundles) {}

    RollingDeath* Make(const ObjectTestScreen::Properties& keys, f32 x = 0.0f, f32 y = 0.0f) {
        return m_screen->Spawn<RollingDeath>(keys, tbVector3(x, y, 0.0f));
    }
};

TEST_F(RollingDeathTest, ItRollsLeftAtTenUnlessToldOtherwise) {
    const struct {
        ObjectTestScreen::Properties keys;
        f32 vx;
        bool bounces;
    } cases[] = {{{}, -10.0f, true},
                 {{{"FLIP", ""}}, 10.0f, true},
                 {{{"VEL_X", "4"}}, -4.0f, true},
                 {{{"VEL_X", "4"}, {"FLIP", ""}, {"NOPLAYERBOUNCE", ""}}, 4.0f, false}};
    for (const auto& c : cases) {
        Fresh();
        m_screen->AddWall(0.0f, -6.0f, 20.0f, 0.5f);
        RollingDeath* ball = Make(c.keys, 0.0f, -3.0f);
        for (int32 i = 0; i < 30; ++i) m_screen->Frame(kFrame);
        tbVector3 v;
        ball->GetVelocity(v);
        EXPECT_FLOAT_EQ(v.x, c.vx);
        ASSERT_TRUE(ball->GetBody());
        EXPECT_FLOAT_EQ(ball->GetBody()->GetVelocity().x, c.vx);
        EXPECT_EQ(ball->BouncesPlayers(), c.bounces);
        // A stomp bounces a player off it only while bouncing is on.
        AttackData stomp;
        stomp.SetType(4);
        EXPECT_EQ(ball->GetHitFlags(stomp), c.bounces ? 65u : 0u);
    }
}

TEST_F(RollingDeathTest, ALandingBouncesAtAQuarterOfTheFallAndSoundsOnce) {
    m_screen->AddWall(0.0f, -10.0f, 20.0f, 0.5f);
    RollingDeath* ball = Make({{"VEL_X", "0"}}, 0.0f, 0.0f);
    f32 fall = 0.0f, rise = 0.0f;
    bool landed = false;
    for (int32 i = 0; i < 120 && !landed; ++i) {
        fall = ball->GetBody()->GetVelocity().y;
        m_screen->Frame(kFrame);
        if (ball->GetBody()->IsOnGround()) {
            landed = true;
            rise = ball->GetBody()->GetVelocity().y;
        }
    }
    ASSERT_TRUE(landed);
    EXPECT_LT(fall, -10.0f);
    EXPECT_NEAR(rise, -fall * RollingDeath::kBounce, 1.0f);
    const int32 sounds = ball->GetLandSounds();
    EXPECT_EQ(sounds, 1);
    // The small bounces that follow within 0.2 s do not sound again.
    for (int32 i = 0; i < 10; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(ball->GetLandSounds(), sounds);
}

TEST_F(RollingDeathTest, AWallTurnsItBackOnce) {
    m_screen->AddWall(0.0f, -6.0f, 20.0f, 0.5f);
    m_screen->AddWall(-6.0f, -5.5f, 0.5f, 4.0f);
    RollingDeath* ball = Make({}, 0.0f, -3.0f);
    tbActorRef ref(ball);
    int32 frames = 0;
    tbVector3 v;
    ball->GetVelocity(v);
    while (v.x < 0.0f && frames < 120) {
        m_screen->Frame(kFrame);
        ball->GetVelocity(v);
        ++frames;
        ASSERT_TRUE(ref.Get()) << "the ball stays on the floor";
    }
    EXPECT_FLOAT_EQ(v.x, 10.0f);
    EXPECT_EQ(ball->GetWallSounds(), 1);
    for (int32 i = 0; i < 30; ++i) m_screen->Frame(kFrame);
    ball->GetVelocity(v);
    EXPECT_FLOAT_EQ(v.x, 10.0f) << "a wall behind it does not turn it again";
    EXPECT_GT(ball->GetPosition().x, -4.0f);
}

TEST(RollingDeathRateTest, TheArtTurnsWithTheSpeedWithinItsBounds) {
    const struct {
        f32 vx, dt, rate;
    } cases[] = {{0.0f, 1.0f / 60.0f, 0.3f},  {0.014f, 1.0f / 60.0f, 0.3f},
                 {0.07f, 1.0f / 60.0f, 0.5f}, {-0.07f, 1.0f / 60.0f, -0.5f},
                 {10.0f, 1.0f / 60.0f, 3.0f}, {-10.0f, 1.0f / 60.0f, -3.0f},
                 {0.07f, 1.0f / 30.0f, 0.3f}, {5.0f, 0.0f, 0.3f}};
    for (const auto& c : cases) EXPECT_NEAR(RollingDeath::ArtRate(c.vx, c.dt), c.rate, 1e-4f) << c.vx << " " << c.dt;
}

}  // namespace

}  // namespace RollingDeathTests
