// The sparkle component: its timing, the last sparkle on the centre, the mirrored sides, stop
// and restart.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "framework/gkEnv.h"
#include "effects/AnimEffect.h"
#include "effects/SparkleEffect.h"
#include "math/tbRandom.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "world/tbEnv.h"
#include "tbTestFrame.h"

namespace SparkleEffectTests {

namespace {

class SparkleEffectTest : public ::testing::Test {
protected:
    void SetUp() override { m_screen = std::make_unique<ObjectTestScreen>(); }
    std::vector<AnimEffect*> Sparkles() {
        return tbRootChildren::OfType<AnimEffect>(m_screen->Env(), AnimEffect::kTypeKey);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(SparkleEffectTest, SparklesComeOnTimeOnEverySideAndTheLastOnTheCentre) {
    tbRandom::Seed(3);
    SparkleEffect sparkle(&m_screen->Env(), tbVector3(10, 5, 0), 1, tbVector3(2, 2, 0), -0.5f);
    // Four frames make a fifteenth of a second: not before.
    for (int32 i = 0; i < 3; ++i) sparkle.Update(kFrame);
    EXPECT_TRUE(Sparkles().empty());
    sparkle.Update(kFrame + 1e-4f);
    std::vector<AnimEffect*> one = Sparkles();
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->GetPosition(), tbVector3(10, 5, 0));
    EXPECT_FLOAT_EQ(one[0]->GetAnim()->GetOffset().z, -0.5f);
    EXPECT_TRUE(one[0]->GetAnim()->IsPlaying("sparkle") || !one[0]->GetAnim()->HasSequence("sparkle"));
    EXPECT_TRUE(sparkle.IsDone());
    one[0]->DeleteActor();

    // Eight sparkles: each side of the centre twice (in x by the quadrant's first bit, in y by
    // its second), each within [0.25, 1] of the spread, the last on the centre.
    sparkle.Restart(8);
    const uint8 quadrant = sparkle.GetQuadrant();
    int32 made = 0;
    for (int32 frame = 0; frame < 100 && !sparkle.IsDone(); ++frame) {
        sparkle.Update(kFrame + 1e-4f);
        std::vector<AnimEffect*> now = Sparkles();
        if (now.empty()) continue;
        ASSERT_EQ(now.size(), 1u);
        const tbVector3 d = now[0]->GetPosition() - tbVector3(10, 5, 0);
        const uint8 side = uint8(quadrant + made) % 4;
        if (made < 7) {
            EXPECT_GE(std::fabs(d.x), 0.5f - 1e-4f);
            EXPECT_LT(std::fabs(d.x), 2.0f);
            EXPECT_GE(std::fabs(d.y), 0.5f - 1e-4f);
            EXPECT_EQ(d.x < 0.0f, side == 1 || side == 3) << int(side);
            EXPECT_EQ(d.y < 0.0f, side == 2 || side == 3) << int(side);
        } else {
            EXPECT_EQ(d, tbVector3());
        }
        now[0]->DeleteActor();
        ++made;
    }
    EXPECT_EQ(made, 8);
    sparkle.Restart(5);
    sparkle.Stop();
    sparkle.Update(1.0f);
    EXPECT_TRUE(Sparkles().empty());
}

}  // namespace

}  // namespace SparkleEffectTests
