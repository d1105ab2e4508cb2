// The bolt boss's lightning: the ball's glide, burst and the four balls it leaves circling its
// end point, and the beam's warning, strike and end, on the sorcerer's sample bundles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "anim/tbAnimComponent.h"
#include "bosses/LightningBall.h"
#include "bosses/LightningBeam.h"
#include "combat/CombatCore.h"
#include "enemies/OrbitProjectile.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbSampleLightningSorcerer.h"
#include "tbTestFrame.h"

namespace LightningBallTests {

namespace {

class LightningBallTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleLightningSorcerer::Write(".", &error)) << error;
    }
    std::vector<OrbitProjectile*> Orbs() { return tbRootChildren::OfClass<OrbitProjectile>(m_kit.Env()); }
    EnemyTestKit m_kit;
};

TEST_F(LightningBallTest, TheBallGlidesKeepingItsDepthBurstsAndLeavesFourCirclingBalls) {
    const tbVector3 start(-6.0f, 8.0f, 1.0f), end(4.0f, 2.0f, -3.0f);
    auto* ball = m_kit.Shoot<LightningBall>(start, end);
    tbActorWatch watch(ball);
    bool flickered = false;
    m_kit.Frames(1);
    for (int32 i = 0; i < FrameRun::FramesIn(0.8f); ++i) {
        const bool shown = ball->GetAnim()->IsVisible();
        m_kit.Frames(1);
        flickered = flickered || shown != ball->GetAnim()->IsVisible();
        EXPECT_FLOAT_EQ(ball->GetPosition().z, 1.0f) << "its depth never changes";
    }
    EXPECT_TRUE(flickered);
    EXPECT_TRUE(Orbs().empty()) << "nothing is left before it bursts";
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(0.3f), [&] { m_kit.Frames(1); }, [&] { return ball->IsBursting(); }));
    EXPECT_NEAR(ball->GetPosition().x, end.x, 1e-4f);
    EXPECT_NEAR(ball->GetPosition().y, end.y, 1e-4f);
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(1.0f), [&] { m_kit.Frames(1); }, [&] { return watch.IsDeleted(); }));
    // Made once, a quarter turn apart about the end point, turning backwards.
    m_kit.Frames(2);
    const std::vector<OrbitProjectile*> orbs = Orbs();
    ASSERT_EQ(orbs.size(), size_t(LightningBall::kOrbCount));
    for (size_t i = 0; i < orbs.size(); ++i) {
        EXPECT_EQ(orbs[i]->GetKind(), OrbitProjectile::kKind_LightningBall);
        EXPECT_FLOAT_EQ(orbs[i]->GetOrbitParam(), LightningBall::kOrbSpin);
        EXPECT_EQ(orbs[i]->GetOrbitCenter().x, end.x);
        EXPECT_EQ(orbs[i]->GetOrbitCenter().z, end.z) << "the circling balls take the end point's depth";
    }
    const f32 spread = std::remainder(orbs[1]->GetOrbitAngle() - orbs[0]->GetOrbitAngle(), 6.2831853f);
    EXPECT_NEAR(std::fabs(spread), 1.5707964f, 1e-3f);
}

TEST_F(LightningBallTest, ABallThrownInPlaceBurstsWhereItIs) {
    const tbVector3 at(2.0f, 5.0f, 0.0f);
    auto* ball = m_kit.Shoot<LightningBall>(at, at);
    tbActorWatch watch(ball);
    int32 frames = 0;
    while (!ball->IsBursting() && frames < 120) {
        m_kit.Frames(1);
        ++frames;
        EXPECT_EQ(ball->GetPosition().x, at.x);
    }
    EXPECT_NEAR(f32(frames) * kFrame, LightningBall::kGlideTime, 2.0f * kFrame);
}

TEST_F(LightningBallTest, TheBeamWarnsThenStrikesWithTheBoltOnlyAndGoes) {
    auto* beam = m_kit.Shoot<LightningBeam>(tbVector3(0.0f, 0.0f, 0.0f));
    tbActorWatch watch(beam);
    const f32 warning = f32(LightningBeam::kWarningLoops * tbSampleLightningSorcerer::kBeamWarningFrames) * 0.05f;
    int32 frames = 0;
    while (!beam->IsStriking() && frames < 120) {
        m_kit.Frames(1);
        ++frames;
    }
    EXPECT_NEAR(f32(frames) * kFrame, warning, 2.0f * kFrame) << "four warning loops";
    EXPECT_TRUE(beam->GetCombat().IsAttackEnabled());
    EXPECT_EQ(beam->GetCombat().GetAttackData().GetDamage(), 1.0f);
    EXPECT_TRUE(beam->GetCombat().GetAttackData().HasFlags(0x1000));
    const f32 bolt = f32(tbSampleLightningSorcerer::kBeamBoltFrames) * 0.05f;
    frames = 0;
    while (!watch.IsDeleted() && frames < 120) {
        m_kit.Frames(1);
        ++frames;
    }
    EXPECT_TRUE(watch.IsDeleted());
    EXPECT_NEAR(f32(frames) * kFrame, bolt, 2.0f * kFrame) << "gone once the bolt has played";
}

}  // namespace

}  // namespace LightningBallTests
