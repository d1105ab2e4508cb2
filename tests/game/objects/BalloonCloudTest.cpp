// Balloon clouds: their speed from the balloon's shared climb speed, factor and offset; their
// depth by factor; the palette table of the balloon stages.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "math/tbRandom.h"
#include "objects/BalloonCloud.h"
#include "objects/RatRopeBalloon.h"
#include "tbGLTestContext.h"
#include "tbSamplePlatforms.h"
#include "tbSampleRatRope.h"

namespace BalloonCloudTests {

namespace {

using StruckObjectKit::kFrame;

class BalloonCloudTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePlatforms::WriteBundles(".", &error)) << error;
        ASSERT_TRUE(tbSampleRatRope::Write(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(BalloonCloudTest, CloudsClimbAtTheSharedSpeedByTheirFactorAndOffset) {
    auto* balloon = new RatRopeBalloon(&m_screen->Env(), nullptr, tbVector3(0.0f, -20.0f, 0.0f), 1.0f, false);
    m_screen->AddToScreen(balloon);
    balloon->SetClimbSpeed(5.0f);
    BalloonCloud* cloud = balloon->SpawnCloud(&m_screen->Env(), tbVector3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->GetTypeKey(), BalloonCloud::kTypeKey);
    EXPECT_GE(cloud->GetSpeedFactor(), 0.75f);
    EXPECT_LE(cloud->GetSpeedFactor(), 1.2f);
    EXPECT_GE(cloud->GetSpeedOffset(), -3.0f);
    EXPECT_LE(cloud->GetSpeedOffset(), 3.0f);
    cloud->SetSpeedFactor(1.2f);
    cloud->SetSpeedOffset(3.0f);
    m_screen->Frame(kFrame);
    const f32 y0 = cloud->GetPosition().y;
    for (int32 i = 0; i < 60; ++i) m_screen->Frame(kFrame);
    EXPECT_NEAR(cloud->GetPosition().y - y0, 1.2f * (5.0f + 3.0f), 0.05f);
    balloon->SetClimbSpeed(-3.0f);
    EXPECT_NEAR(cloud->GetSpeed(), 0.0f, 1e-5f) << "the balloon's change is read at once";
    // A cloud that outlives its balloon drifts by its offset alone.
    balloon->Destroy();
    m_screen->Frame(kFrame);
    EXPECT_NEAR(cloud->GetSpeed(), 1.2f * 3.0f, 1e-5f);

    // Without a shared speed it drifts by its offset alone.
    auto* loose = new BalloonCloud(&m_screen->Env(), tbVector3(5.0f, 0.0f, 0.0f));
    m_screen->Env().AddActor(loose);
    loose->SetSpeedFactor(0.8f);
    loose->SetSpeedOffset(-2.0f);
    EXPECT_NEAR(loose->GetSpeed(), -1.6f, 1e-5f);
}

TEST_F(BalloonCloudTest, FastCloudsPassInFrontAndSlowOnesBehind) {
    tbRandom::Seed(3);
    int32 front = 0, back = 0;
    for (int32 i = 0; i < 40; ++i) {
        auto* cloud = new BalloonCloud(&m_screen->Env(), tbVector3(f32(i), 0.0f, 0.0f));
        m_screen->Env().AddActor(cloud);
        const f32 depth = cloud->GetAnim()->GetOffset().z;
        if (cloud->GetSpeedFactor() > 1.0f) {
            EXPECT_EQ(depth, BalloonCloud::kFrontDepth);
            ++front;
        } else {
            EXPECT_EQ(depth, BalloonCloud::kBackDepth);
            ++back;
        }
    }
    EXPECT_GT(front, 0);
    EXPECT_GT(back, 0);
}

TEST_F(BalloonCloudTest, PalettesByBalloonStage) {
    const struct {
        int32 state;
        const char* palette;
    } cases[] = {{80, "palettes/cloudsDefault.png"},       {81, "palettes/cloudsPlains.png"},
                 {83, "palettes/cloudsPlainsEvening.png"}, {84, "palettes/cloudsTower.png"},
                 {92, "palettes/cloudsClockwork.png"},     {95, "palettes/cloudsTower.png"},
                 {96, "palettes/cloudsDefault.png"},       {-1, "palettes/cloudsDefault.png"}};
    for (const auto& c : cases) EXPECT_EQ(std::string(BalloonCloud::GetPalettePath(c.state)), c.palette) << c.state;
}

}  // namespace

}  // namespace BalloonCloudTests
