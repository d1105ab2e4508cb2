// The sticky fuse's shield and orbiters: the orbiter pose by heading, the opening and closing
// radius, and a close before the opening ends snapping to the closed radius.
#include <gtest/gtest.h>

#include <string>

#include "DevoveBombKit.h"
#include "anim/tbAnimComponent.h"
#include "heroes/StickyFuseEffect.h"
#include "math/tbMathUtil.h"
#include "scene/tbTransformComponent.h"
#include "tbGLTestContext.h"
#include "tbSampleDevoveBombs.h"

namespace StickyFuseEffectTests {

namespace {

TEST(StickyFuseEffectPose, ByHeading) {
    const struct {
        int32 u;
        const char* pose;
        f32 turn;
    } cases[] = {
        {0, "orbiter", kPi},
        {30, "orbiter", kPi},
        {-30, "orbiter", kPi},
        {31, "orbiterAngle", kPi / 2},
        {59, "orbiterAngle", kPi / 2},
        {-45, "orbiterAngle", kPi},
        {60, "orbiter", kPi / 2},
        {-90, "orbiter", -kPi / 2},
        {120, "orbiter", kPi / 2},
        {121, "orbiterAngle", 2 * kPi},
        {-121, "orbiterAngle", -kPi / 2},
        {150, "orbiterAngle", 2 * kPi},
        {151, "orbiter", 0.0f},
        {-180, "orbiter", 0.0f},
    };
    for (const auto& c : cases) {
        f32 turn = -1.0f;
        EXPECT_EQ(std::string(StickyFuseEffect::OrbiterPose(c.u, &turn)), c.pose) << c.u;
        EXPECT_FLOAT_EQ(turn, c.turn) << c.u;
    }
}

class StickyFuseEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleDevoveBombs::WriteBundles(".", &error)) << error;
    }
    tbGLTestContext m_gl;
    tbTransformComponent m_bomb;
};

TEST_F(StickyFuseEffectTest, OpensAndCloses) {
    StickyFuseEffect effect(&m_bomb);
    effect.Update(0.125f);
    EXPECT_GT(effect.GetRadius(), 0.0f);
    EXPECT_LT(effect.GetRadius(), StickyFuseEffect::kOpenRadius);
    for (int32 i = 0; i < 20; ++i) effect.Update(DevoveBombKit::kFrame);
    EXPECT_FLOAT_EQ(effect.GetRadius(), StickyFuseEffect::kOpenRadius);
    EXPECT_TRUE(effect.GetShield()->IsVisible());
    effect.Close();
    EXPECT_FALSE(effect.GetShield()->IsVisible());
    effect.Update(DevoveBombKit::kFrame);
    EXPECT_LT(effect.GetRadius(), StickyFuseEffect::kOpenRadius);
    EXPECT_GT(effect.GetRadius(), StickyFuseEffect::kClosedRadius);
    for (int32 i = 0; i < 10; ++i) effect.Update(DevoveBombKit::kFrame);
    EXPECT_FLOAT_EQ(effect.GetRadius(), StickyFuseEffect::kClosedRadius);
    // Both orbiters sit at the radius on opposite sides.
    const tbVector3 a = effect.GetOrbiter(0)->GetPosition(), b = effect.GetOrbiter(1)->GetPosition();
    EXPECT_NEAR(a.x + b.x, 0.0f, 1e-4f);
    EXPECT_NEAR(a.y + b.y, 0.0f, 1e-4f);
}

TEST_F(StickyFuseEffectTest, ClosingEarlySnapsShut) {
    StickyFuseEffect effect(&m_bomb);
    effect.Update(DevoveBombKit::kFrame);
    effect.Close();
    effect.Update(DevoveBombKit::kFrame);
    EXPECT_FLOAT_EQ(effect.GetRadius(), StickyFuseEffect::kClosedRadius);
    EXPECT_TRUE(effect.IsClosing());
}

}  // namespace

}  // namespace StickyFuseEffectTests
