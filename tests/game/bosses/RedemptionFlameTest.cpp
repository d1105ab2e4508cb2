// The redemption flame: its wait, its glide onto the circling point, its flight to its place
// and its burst; and the short-lived spark flames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "bosses/RedemptionFlame.h"
#include "effects/AnimEffect.h"
#include "math/tbRandom.h"
#include "scene/tbActorRef.h"
#include "tbGLTestContext.h"
#include "tbSampleGigaRirir.h"

namespace RedemptionFlameTests {

using RF = RedemptionFlame;

class RedemptionFlameTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void SetUp() override {
        tbRandom::Seed(3);
        std::string error;
        ASSERT_TRUE(tbSampleGigaRirir::Write(".", &error)) << error;
    }
    EnemyTestKit m_kit{false};
};

TEST_F(RedemptionFlameTest, WaitsCirclesFliesToItsPlaceBurnsAndBursts) {
    const tbVector3 origin(0.0f, 2.0f, 0.0f), end(6.0f, -8.0f, 0.0f);
    const f32 angle = 0.5f;
    const tbVector3 orbit = origin + tbVector3(std::cos(angle), std::sin(angle), 0.0f) * RF::kOrbitRadius;
    RF::Def def;
    def.start = origin;
    def.orbitPoint = orbit;
    def.end = end;
    def.wait = 0.2f;
    def.orbitTime = 0.5f;
    def.angle = angle;
    auto* flame = new RF(m_kit.ScreenEnv(), nullptr, def);
    m_kit.AddToScreen(flame);
    m_kit.Frames(3);
    EXPECT_EQ(flame->GetState(), RF::kState_Wait);
    EXPECT_FALSE(flame->GetSprite()->IsVisible());
    // The orbit point keeps on its circle about the origin while it spins.
    const tbVector3 d = flame->GetOrbitPoint() - origin;
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), RF::kOrbitRadius, 1e-3f);
    EXPECT_GT(flame->GetAngle(), angle);
    int32 frames = 0;
    while (flame->GetState() != RF::kState_Burn && frames < 200) {
        m_kit.Frames(1);
        ++frames;
    }
    ASSERT_EQ(flame->GetState(), RF::kState_Burn);
    // 0.2 s of waiting, 0.5 s of circling and 0.7 s of flight.
    EXPECT_NEAR(f32(frames + 3) / 60.0f, 1.4f, 0.1f);
    EXPECT_NEAR(flame->GetPosition().x, end.x, 1e-3f);
    EXPECT_NEAR(flame->GetPosition().y, end.y, 1e-3f);
    EXPECT_TRUE(flame->GetSprite()->IsPlaying("intro"));
    m_kit.Frames(20);
    EXPECT_TRUE(flame->GetSprite()->IsPlaying("idle"));
    // Ordered to burst: four dissipating puffs, and it goes.
    const uint32 before = AnimEffect::GetCreatedCount();
    tbActorRef watch(flame);
    flame->RequestState(RF::kState_Burst);
    m_kit.Frames(3);
    EXPECT_EQ(AnimEffect::GetCreatedCount() - before, 4u);
    EXPECT_EQ(AnimEffect::GetLastType(), 31);
    EXPECT_EQ(watch.Get(), nullptr);
}

TEST_F(RedemptionFlameTest, ASparkFlameStreamsToItsEndWithinAFifthToTwoFifthsOfASecond) {
    for (int32 i = 0; i < 6; ++i) {
        const tbVector3 origin(0.0f, 0.0f, 0.0f), end(8.0f, -6.0f, 0.0f);
        RF::Def def;
        def.start = def.orbitPoint = origin;
        def.end = end;
        auto* spark = new RF(m_kit.ScreenEnv(), nullptr, def);
        m_kit.AddToScreen(spark);
        spark->RequestState(RF::kState_Spark);
        tbActorRef watch(spark);
        int32 frames = 0;
        tbVector3 last;
        while (watch.Get() && frames < 60) {
            m_kit.Frames(1);
            ++frames;
            if (watch.Get()) last = spark->GetPosition();
        }
        EXPECT_EQ(watch.Get(), nullptr);
        EXPECT_GE(frames, 12) << i;
        EXPECT_LE(frames, 26) << i;
        // It ends on the frame its tweens finish, within a step of its end point.
        EXPECT_NEAR(last.x, end.x, 0.5f);
        EXPECT_NEAR(last.y, end.y, 0.5f);
    }
}

}  // namespace RedemptionFlameTests
