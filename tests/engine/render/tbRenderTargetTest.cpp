#include <gtest/gtest.h>

#include "render/tbRenderDevice.h"
#include "render/tbRenderTarget.h"
#include "render/tbTexture.h"
#include "tbGLTestContext.h"

namespace tbRenderTargetTests {

namespace {

TEST(tbRenderTargetSizeTest, LargestWholeMultipleThatFits) {
    struct Case {
        tbRenderTarget::MainTargetSizing in;
        uint32 w, h;
    };
    const Case cases[] = {
        {{400, 240, true, 1920, 1080, false}, 1600, 900},
        {{400, 240, false, 1920, 1080, false}, 1600, 960},
        {{640, 360, false, 1920, 1080, false}, 1920, 1080},
        {{400, 240, true, 1280, 720, false}, 1200, 675},
        {{400, 240, true, 300, 200, false}, 400, 225},  // smaller than the base: never below k = 1
        {{400, 240, true, 800, 450, false}, 800, 450},  // exactly twice
        {{400, 240, true, 799, 450, false}, 400, 225},
        {{400, 240, true, 1920, 1080, true}, 400, 225},  // lowres keeps the base size
        {{640, 360, false, 3840, 2160, true}, 640, 360},
    };
    for (const Case& c : cases) {
        uint32 w = 0, h = 0;
        tbRenderTarget::ComputeMainTargetSize(c.in, &w, &h);
        EXPECT_EQ(c.w, w) << c.in.gameWidth << "x" << c.in.gameHeight << " on " << c.in.screenWidth << "x"
                          << c.in.screenHeight;
        EXPECT_EQ(c.h, h) << c.in.gameWidth << "x" << c.in.gameHeight << " on " << c.in.screenWidth << "x"
                          << c.in.screenHeight;
    }
}

TEST(tbRenderTargetTest, MainTargetFollowsScreenAndResolution) {
    tbGLTestContext gl(1280, 720);
    uint32 w = 0, h = 0;
    tbRenderTarget::GetTargetSize(tbRenderTarget::kTarget_Main, &w, &h);
    EXPECT_EQ(1200u, w);
    EXPECT_EQ(675u, h);
    ASSERT_NE(nullptr, tbRenderTarget::GetTexture(0));
    EXPECT_EQ(1200, tbRenderTarget::GetTexture(0)->GetWidth());

    gl.Device()->SetCroppedHeight(false);
    gl.Device()->SetGameResolution(640, 360);
    tbRenderTarget::GetTargetSize(0, &w, &h);
    EXPECT_EQ(1280u, w);
    EXPECT_EQ(720u, h);

    tbRenderTarget::GetTargetSize(tbRenderTarget::kTarget_None, &w, &h);
    EXPECT_EQ(0u, w);
    EXPECT_EQ(0u, h);
    tbRenderTarget::GetTargetSize(tbRenderTarget::kTarget_BackBuffer, &w, &h);
    EXPECT_EQ(1280u, w);
    EXPECT_EQ(720u, h);

    // The target is a complete framebuffer that can be cleared and read.
    tbRenderTarget::Bind(0);
    gl.Device()->SetCurrentTarget(0);
    gl.Device()->SetViewport(0, 0, 1, 1);
    gl.Device()->Clear(true, 0xff0000ffu, true, 1.0f, 0);
    EXPECT_EQ(0xff0000ffu, tbGLTestContext::ReadPixel(1279, 719));
}

TEST(tbRenderTargetTest, LowresKeepsBaseSize) {
    tbGLTestContext gl(1280, 720, {"-lowres"});
    uint32 w = 0, h = 0;
    tbRenderTarget::GetTargetSize(0, &w, &h);
    EXPECT_EQ(400u, w);
    EXPECT_EQ(225u, h);
}

void AskSizeOfTarget3() {
    uint32 w = 0, h = 0;
    tbRenderTarget::GetTargetSize(3, &w, &h);
}

void SetUpMainTargetTwice() {
    tbGLTestContext gl(800, 480);
    tbRenderTarget::Setup(10, 10);
}

TEST(tbRenderTargetDeathTest, BadIndexAsserts) {
    EXPECT_EXIT(AskSizeOfTarget3(), ::testing::ExitedWithCode(255), "index < kTarget_Count");
}

TEST(tbRenderTargetDeathTest, SecondSetupAsserts) {
    EXPECT_EXIT(SetUpMainTargetTwice(), ::testing::ExitedWithCode(255), "!target->m_setup");
}

}  // namespace

}  // namespace tbRenderTargetTests
