#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdlib>

#include "render/tbRenderDevice.h"
#include "render/tbRenderObjectPostScale.h"
#include "render/tbRenderTarget.h"
#include "render/tbShader.h"
#include "tbGLTestContext.h"
#include "tbTestColours.h"

namespace tbRenderObjectPostScaleTests {

namespace {

using PostScale = tbRenderObjectPostScale;

constexpr uint32 kBlack = 0xff000000u;
using namespace tbTestColours;

TEST(tbRenderObjectPostScale, FitRectangles) {
    struct Case {
        const char* what;
        PostScale::FitInput in;
        bool fills;
        PostScale::Rect rect;
    };
    const Case cases[] = {
        {"5:3 game in 16:9 window: bars left and right",
         {1920, 1080, 400, 240, false, 1.0f, 1920, 1080}, false, {0.03125f, 0, 0.9375f, 1}},
        {"16:9 game fills", {1920, 1080, 640, 360, false, 1.0f, 1920, 1080}, true, {0, 0, 1, 1}},
        {"multiplier halves and centres", {1920, 1080, 640, 360, false, 0.5f, 1920, 1080}, false,
         {0.25f, 0.25f, 0.5f, 0.5f}},
        {"16:9 game in a 4:3 window: bars top and bottom",
         {1600, 1200, 640, 360, false, 1.0f, 1600, 1200}, false, {0, 0.125f, 1, 0.75f}},
        // A borderless screen wider than the window: the screen rectangle is fitted again.
        {"screen wider than window", {1920, 1080, 640, 360, false, 1.0f, 1440, 1080}, false,
         {0, 0.125f, 1, 0.75f}},
        // With the crop the height is corrected to the 5:3 quad, and it never fills.
        {"cropped never fills", {1920, 1080, 400, 240, true, 1.0f, 1920, 1080}, false,
         {0, 0, 1, 1.7777778f * 0.6f}},
        {"zero-height window", {1920, 0, 400, 240, false, 1.0f, 1920, 0}, true, {0, 0, 1, 1}},
        {"zero-size screen", {0, 0, 400, 240, false, 1.0f, 800, 600}, true, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        PostScale::Rect r;
        EXPECT_EQ(PostScale::ComputeFitRect(c.in, &r), c.fills) << c.what;
        EXPECT_NEAR(r.x, c.rect.x, 1e-6f) << c.what;
        EXPECT_NEAR(r.y, c.rect.y, 1e-6f) << c.what;
        EXPECT_NEAR(r.width, c.rect.width, 1e-6f) << c.what;
        EXPECT_NEAR(r.height, c.rect.height, 1e-6f) << c.what;
        EXPECT_FALSE(std::isnan(r.x + r.y + r.width + r.height)) << c.what;
    }
}

TEST(tbRenderObjectPostScale, ViewportsAndImageRects) {
    struct Case {
        const char* what;
        bool centred;
        int32 sw, sh, dw, dh;
        PostScale::Viewport expect;
    };
    const Case cases[] = {
        {"1:1 of 1600 x 960 in 1920 x 1080", true, 1600, 960, 1920, 1080, {160, 60, 1600, 960}},
        {"1:1 of an odd margin truncates", true, 1601, 961, 1920, 1080, {159, 59, 1601, 961}},
        {"same aspect fills", false, 1600, 900, 1920, 1080, {0, 0, 1920, 1080}},
        {"wider window: pillars", false, 1600, 900, 2560, 1080, {320, 0, 1920, 1080}},
        {"taller window: letterbox", false, 1600, 900, 1920, 1200, {0, 60, 1920, 1080}},
        {"zero-height destination", false, 1600, 900, 1920, 0, {0, 0, 1920, 0}},
    };
    for (const Case& c : cases) {
        const PostScale::Viewport v = c.centred ? PostScale::ComputeCentredViewport(c.sw, c.sh, c.dw, c.dh)
                                                : PostScale::ComputeAspectViewport(c.sw, c.sh, c.dw, c.dh);
        EXPECT_EQ(v.x, c.expect.x) << c.what;
        EXPECT_EQ(v.y, c.expect.y) << c.what;
        EXPECT_EQ(v.width, c.expect.width) << c.what;
        EXPECT_EQ(v.height, c.expect.height) << c.what;
    }

    // The letterboxed, cropped image sits 5% below the top; the quad's scale shrinks it
    // around the viewport's centre; y counts from the top of the window.
    PostScale::Rect r = PostScale::ViewportToImageRect({0, 60, 1920, 1080}, 1920, 1200, 1.0f);
    EXPECT_FLOAT_EQ(r.x, 0.0f);
    EXPECT_FLOAT_EQ(r.y, 0.05f);
    EXPECT_FLOAT_EQ(r.width, 1.0f);
    EXPECT_FLOAT_EQ(r.height, 0.9f);
    r = PostScale::ViewportToImageRect({0, 0, 1920, 1080}, 1920, 1080, 0.5f);
    EXPECT_FLOAT_EQ(r.x, 0.25f);
    EXPECT_FLOAT_EQ(r.y, 0.25f);
    EXPECT_FLOAT_EQ(r.width, 0.5f);
    EXPECT_FLOAT_EQ(r.height, 0.5f);
    r = PostScale::ViewportToImageRect({0, 100, 1000, 500}, 1000, 1000, 1.0f);
    EXPECT_FLOAT_EQ(r.y, 0.4f);  // 100 above the bottom, 400 below the top
    r = PostScale::ViewportToImageRect({0, 0, 0, 0}, 1920, 0, 1.0f);
    EXPECT_FLOAT_EQ(r.height, 1.0f);

    EXPECT_FLOAT_EQ(PostScale::GammaExponent(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(PostScale::GammaExponent(0.3f), 1.2f);
}

// A 1920 x 1080 headless window; the main target is filled with one colour and the scaling
// draws it onto the back buffer, as the last pass of a frame does.
class PostScaleDraw : public ::testing::Test {
protected:
    PostScaleDraw() : m_gl(1920, 1080) { PostScale::ResetFrameState(); }

    tbRenderDevice* Device() { return m_gl.Device(); }

    void FillMainTarget(uint32 colour) {
        tbRenderTarget::Bind(0);
        Device()->SetCurrentTarget(0);
        Device()->SetViewport(0, 0, 1, 1);
        Device()->Clear(true, colour, true, 1.0f, 0);
    }

    void PaintBackBuffer(uint32 colour) {
        BindBackBuffer();
        Device()->Clear(true, colour, false, 1.0f, 0);
    }

    void BindBackBuffer() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Device()->SetCurrentTarget(tbRenderTarget::kTarget_BackBuffer);
        Device()->SetViewport(0, 0, 1, 1);
    }

    void DrawScaled() {
        BindBackBuffer();
        m_postScale.Draw();
        glFinish();
    }

    static uint32 At(int32 x, int32 y) { return tbGLTestContext::ReadPixel(x, y); }

    tbGLTestContext m_gl;
    PostScale m_postScale;
};

TEST_F(PostScaleDraw, BarsLeftAndRightWithoutCrop) {
    Device()->SetCroppedHeight(false);
    Device()->SetGameResolution(400, 240);
    uint32 w = 0, h = 0;
    tbRenderTarget::GetTargetSize(0, &w, &h);
    ASSERT_EQ(1600u, w);
    ASSERT_EQ(960u, h);
    PaintBackBuffer(kGreen);
    FillMainTarget(kRed);
    DrawScaled();

    // 93.75% of 1920 is 1800 pixels, from x = 60.
    EXPECT_EQ(kBlack, At(0, 540));
    EXPECT_EQ(kBlack, At(59, 540));
    EXPECT_EQ(kRed, At(60, 540));
    EXPECT_EQ(kRed, At(1859, 0));
    EXPECT_EQ(kRed, At(1859, 1079));
    EXPECT_EQ(kBlack, At(1860, 540));
    EXPECT_EQ(kBlack, At(1919, 1079));
    const f32* rect = Device()->GetGameImageRect();
    EXPECT_FLOAT_EQ(rect[0], 0.03125f);
    EXPECT_FLOAT_EQ(rect[1], 0.0f);
    EXPECT_FLOAT_EQ(rect[2], 0.9375f);
    EXPECT_FLOAT_EQ(rect[3], 1.0f);
}

TEST_F(PostScaleDraw, CroppedImageFillsThenShrinksWithTheMultiplier) {
    // The default: 400 x 240 cropped to 400 x 225 has the window's aspect.
    ASSERT_TRUE(Device()->IsCroppedHeight());
    FillMainTarget(kRed);
    DrawScaled();
    EXPECT_EQ(kRed, At(0, 0));
    EXPECT_EQ(kRed, At(1919, 1079));
    const f32* rect = Device()->GetGameImageRect();
    EXPECT_FLOAT_EQ(rect[2], 1.0f);
    EXPECT_FLOAT_EQ(rect[3], 1.0f);

    Device()->SetMultiplier(0.5f);
    FillMainTarget(kRed);
    DrawScaled();
    EXPECT_EQ(kBlack, At(470, 540));
    EXPECT_EQ(kRed, At(490, 540));
    EXPECT_EQ(kRed, At(1430, 540));
    EXPECT_EQ(kBlack, At(1450, 540));
    EXPECT_EQ(kBlack, At(960, 260));
    EXPECT_EQ(kRed, At(960, 280));
    // The rectangle the mouse maps through is the shrunk image, also with the crop on.
    EXPECT_FLOAT_EQ(rect[0], 0.25f);
    EXPECT_FLOAT_EQ(rect[1], 0.25f);
    EXPECT_FLOAT_EQ(rect[2], 0.5f);
    EXPECT_FLOAT_EQ(rect[3], 0.5f);
}

TEST_F(PostScaleDraw, PixelPerfectShowsTheTargetOneToOne) {
    Device()->SetCroppedHeight(false);
    Device()->SetGameResolution(400, 240);  // 1600 x 960
    m_postScale.SetPixelPerfect(true);
    EXPECT_TRUE(m_postScale.IsPixelPerfect());
    FillMainTarget(kRed);
    // One marked pixel at the target's origin must land on exactly one window pixel.
    Device()->SetScissor(0, 0, 1.0f / 1600, 1.0f / 960);
    Device()->Clear(true, kGreen, false, 1.0f, 0);
    DrawScaled();

    EXPECT_EQ(kBlack, At(159, 60));
    EXPECT_EQ(kBlack, At(160, 59));
    EXPECT_EQ(kGreen, At(160, 60));
    EXPECT_EQ(kRed, At(161, 60));
    EXPECT_EQ(kRed, At(160, 61));
    EXPECT_EQ(kRed, At(1759, 1019));
    EXPECT_EQ(kBlack, At(1760, 1019));
    EXPECT_EQ(kBlack, At(1759, 1020));
    const f32* rect = Device()->GetGameImageRect();
    EXPECT_FLOAT_EQ(rect[0], 160.0f / 1920);
    EXPECT_FLOAT_EQ(rect[1], 60.0f / 1080);
    EXPECT_FLOAT_EQ(rect[2], 1600.0f / 1920);
    EXPECT_FLOAT_EQ(rect[3], 960.0f / 1080);
}

TEST_F(PostScaleDraw, GammaPicksTheProgramAndDarkens) {
    const uint32 grey = 0xff808080u;
    FillMainTarget(grey);
    DrawScaled();
    EXPECT_EQ(m_postScale.GetLastProgram(), tbShader::GetPostProcessScaleShader(false));
    EXPECT_EQ(grey, At(960, 540));

    Device()->SetGamma(0.3f);  // exponent 1.2: (128 / 255) ^ 1.2 x 255 = 111.5
    FillMainTarget(grey);
    DrawScaled();
    EXPECT_EQ(m_postScale.GetLastProgram(), tbShader::GetPostProcessScaleShader(true));
    const uint32 p = At(960, 540);
    for (int shift = 0; shift < 24; shift += 8) EXPECT_NEAR((int)((p >> shift) & 0xff), 111.5, 1.5) << shift;
    EXPECT_EQ(0xffu, p >> 24);
}

TEST_F(PostScaleDraw, BarsAreClearedOnAChangeAndTheFrameAfter) {
    Device()->SetCroppedHeight(false);
    Device()->SetGameResolution(400, 240);
    FillMainTarget(kRed);
    // Bars are painted green before each frame: a cleared frame shows them black again.
    struct Frame { bool toggleCrop; bool barsCleared; };
    const Frame frames[] = {
        {false, true},   // the first frame is a change
        {false, true},   // and the other swap buffer follows
        {false, false},
        {true, true},    // crop turned on
        {true, true},    // and off again: still a change
        {false, true},
        {false, false},
    };
    int n = 0;
    for (const Frame& f : frames) {
        if (f.toggleCrop) Device()->SetCroppedHeight(!Device()->IsCroppedHeight());
        if (!Device()->IsCroppedHeight()) {
            FillMainTarget(kRed);
            PaintBackBuffer(kGreen);
            DrawScaled();
            EXPECT_EQ(f.barsCleared ? kBlack : kGreen, At(10, 540)) << "frame " << n;
            EXPECT_EQ(kRed, At(960, 540)) << "frame " << n;
        } else {
            DrawScaled();
        }
        ++n;
    }
    EXPECT_EQ(0, PostScale::GetPendingClears());

    // Below full size the bars are cleared every frame.
    Device()->SetMultiplier(0.8f);
    for (int i = 0; i < 3; ++i) {
        PaintBackBuffer(kGreen);
        DrawScaled();
        EXPECT_EQ(kBlack, At(10, 540)) << i;
    }
}

}  // namespace

}  // namespace tbRenderObjectPostScaleTests
