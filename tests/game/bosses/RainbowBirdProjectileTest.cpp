// The rainbow bird's fireballs: a large ball flies on and bursts into eight cluster balls at
// 45-degree steps the first frame it is older than 2 s, whatever it touches; a slashable
// cluster ball bursts under a slash only in its first half second; no ball ever takes damage;
// and a cluster ball points along its motion.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "EnemyTestKit.h"
#include "SampleBundleCache.h"
#include "bosses/RainbowBirdProjectile.h"
#include "framework/gkEnv.h"
#include "combat/AttackData.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSampleRainbowBird.h"

namespace RainbowBirdProjectileTests {

namespace {

using P = RainbowBirdProjectile;

class RainbowBirdProjectileTest : public ::testing::Test {
protected:
    RainbowBirdProjectileTest() {
        std::string error;
        if (!SampleBundleCache::Write(&tbSampleRainbowBird::WriteBundles, ".", &error)) ADD_FAILURE() << error;
    }
    tbGLTestContext m_gl;
    EnemyTestKit m_kit{false};
};

TEST_F(RainbowBirdProjectileTest, ALargeBallFliesOnAndBurstsIntoEightAtFortyFiveDegreeSteps) {
    P* ball = m_kit.Shoot<P>(tbVector3(0.0f, 0.0f, 0.0f), tbVector3(10.0f, 0.0f, 0.0f), P::kKind_Large, tbVector3());
    tbActorWatch watch(ball);
    // A hero's blow does not end it: only its age does.
    EXPECT_EQ(ball->GetCombat().ReceiveHit(EnemyTestKit::Blow(27, tbVector3()), 0), 0u);
    ball->OnAttackLanded(nullptr, 1);
    int32 frames = 0;
    // The ball may be gone by the end of the frame it bursts in: it is read only while it exists.
    tbVector3 lastSeen = ball->GetPosition();
    int32 seenAt = 0;
    while (!watch.IsLeaving() && frames < 200) {
        m_kit.Frames(1);
        ++frames;
        if (!watch.Get()) break;
        if (!watch.IsLeaving()) {
            EXPECT_LE(ball->GetAge(), P::kBurstAge + 1e-4f);
        }
        lastSeen = ball->GetPosition();
        seenAt = frames;
    }
    ASSERT_TRUE(watch.IsLeaving());
    EXPECT_EQ(frames, 121) << "the first frame past 2.0 s";
    // It bursts before its last step of motion.
    const tbVector3 step(10.0f / 60.0f, 0.0f, 0.0f);
    const tbVector3 burstAt = seenAt == frames ? lastSeen - step : lastSeen;
    EXPECT_NEAR(burstAt.x, 10.0f * f32(frames - 1) / 60.0f, 0.01f);
    std::vector<P*> clusters = tbRootChildren::LiveOfClass<P>(m_kit.Env());
    ASSERT_EQ(clusters.size(), 8u);
    for (int32 i = 0; i < 8; ++i) {
        const f32 a = f32(i) * 0.25f * 3.14159265f;
        P* c = clusters[size_t(i)];
        EXPECT_EQ(c->GetKind(), P::kKind_Cluster);
        EXPECT_FALSE(c->IsHittable()) << "balls born of a burst cannot be slashed";
        EXPECT_NEAR(c->GetVelocity().x, 15.0f * std::sin(a), 1e-3f) << i;
        EXPECT_NEAR(c->GetVelocity().y, 15.0f * std::cos(a), 1e-3f) << i;
        // Born half a unit out from the burst, each flies straight out along its own spoke.
        const tbVector3 out = c->GetPosition() - burstAt;
        EXPECT_NEAR(out.x * std::cos(a) - out.y * std::sin(a), 0.0f, 1e-3f) << i;
        EXPECT_GE(out.x * std::sin(a) + out.y * std::cos(a), 0.5f - 1e-3f) << i;
    }
}

TEST_F(RainbowBirdProjectileTest, ASlashableClusterBallBurstsOnlyInItsFirstHalfSecond) {
    const struct {
        f32 age;
        bool hittable;
        int32 type;
        bool bursts;
    } rows[] = {{0.4f, true, 27, true},
                {0.5f, true, 27, false},
                {0.4f, false, 27, false},
                {0.2f, true, 34, true},
                {0.2f, true, 5, false}};
    for (const auto& r : rows) {
        P* ball = m_kit.Shoot<P>(tbVector3(), tbVector3(4.0f, 4.0f, 0.0f), P::kKind_Cluster, tbVector3());
        ball->SetHittable(r.hittable);
        m_kit.RunFor(r.age);
        ASSERT_NEAR(ball->GetAge(), r.age, 1e-3f);
        EXPECT_EQ(ball->GetCombat().ReceiveHit(EnemyTestKit::Blow(r.type, tbVector3()), 0), 0u) << "never damaged";
        EXPECT_EQ(ball->IsBursting(), r.bursts) << r.age << " type " << r.type;
        EXPECT_EQ(ball->GetVelocity().x == 0.0f, r.bursts);
        ball->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(RainbowBirdProjectileTest, ABallsColoursRunOnTheScreensPaletteClock) {
    P* ball = m_kit.Shoot<P>(tbVector3(), tbVector3(4.0f, 0.0f, 0.0f), P::kKind_Cluster, tbVector3());
    m_kit.Frames(30);
    // Half a second at 0.6 a second down from where the clock stood.
    const f32 clock = m_kit.Env().GetPaletteClock();
    EXPECT_LT(clock, -0.29f);
    EXPECT_NEAR(ball->GetAnim()->GetRenderObject().m_paletteCyclePhase, clock, 0.02f);
}

TEST(RainbowBirdProjectileRules, AClusterBallPointsAlongItsMotion) {
    constexpr f32 kPi = 3.14159265f;
    const struct {
        tbVector3 v;
        const char* sequence;
        f32 angle;
    } rows[] = {
        {{6, 3, 0}, "ballAngle", 0.0f},    {{6, -3, 0}, "ballAngle", -kPi / 2}, {{-6, 3, 0}, "ballAngle", -3 * kPi / 2},
        {{-6, -3, 0}, "ballAngle", -kPi},  {{8, 0, 0}, "ball", 0.0f},           {{-8, 0.5f, 0}, "ball", -kPi},
        {{0.5f, -9, 0}, "ball", -kPi / 2}, {{0, 9, 0}, "ball", kPi / 2},
    };
    for (const auto& r : rows) {
        f32 angle = 99.0f;
        EXPECT_STREQ(P::Orientation(r.v, &angle), r.sequence) << r.v.x << "," << r.v.y;
        EXPECT_NEAR(angle, r.angle, 1e-5f) << r.v.x << "," << r.v.y;
    }
}

}  // namespace

}  // namespace RainbowBirdProjectileTests
