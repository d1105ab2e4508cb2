#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <SDL.h>

#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/tbFileReader.h"
#include "platform/tbWindowFramebufferPresent.h"
#include "render/tbCaptureRenderPass.h"
#include "render/tbDisplayBackendSDL.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderObjectPostScale.h"
#include "render/tbRenderTarget.h"
#include "render/tbShader.h"
#include "render/tbTexture.h"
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
         {1920, 1080, 400, 240, false, 1.0f, 1920, 1080},
         false,
         {0.03125f, 0, 0.9375f, 1}},
        {"16:9 game fills", {1920, 1080, 640, 360, false, 1.0f, 1920, 1080}, true, {0, 0, 1, 1}},
        {"multiplier halves and centres",
         {1920, 1080, 640, 360, false, 0.5f, 1920, 1080},
         false,
         {0.25f, 0.25f, 0.5f, 0.5f}},
        {"16:9 game in a 4:3 window: bars top and bottom",
         {1600, 1200, 640, 360, false, 1.0f, 1600, 1200},
         false,
         {0, 0.125f, 1, 0.75f}},
        // A borderless screen wider than the window: the screen rectangle is fitted again.
        {"screen wider than window", {1920, 1080, 640, 360, false, 1.0f, 1440, 1080}, false, {0, 0.125f, 1, 0.75f}},
        // With the crop the height is corrected to the 5:3 quad, and it never fills.
        {"cropped never fills", {1920, 1080, 400, 240, true, 1.0f, 1920, 1080}, false, {0, 0, 1, 1.7777778f * 0.6f}},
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
    PostScaleDraw() : PostScaleDraw(1920, 1080, nullptr) {}
    PostScaleDraw(int32 width, int32 height, tbDisplayBackend* backend) : m_gl(width, height, {}, backend) {
        PostScale::ResetFrameState();
    }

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
    struct Frame {
        bool toggleCrop;
        bool barsCleared;
    };
    const Frame frames[] = {
        {false, true},                 // the first frame is a change
        {false, true},                 // and the other swap buffer follows
        {false, false}, {true, true},  // crop turned on
        {true, true},                  // and off again: still a change
        {false, true},  {false, false},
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

// A window whose present copies the frame's pixels out, as a software renderer's does: it can
// copy them from the main target as well. It notes where the next swap would copy from.
class PostScaleCopyingBackend : public tbDisplayBackendSDL {
public:
    bool CopiesOnSwap() override { return true; }
    void SetSwapSource(uint32 framebuffer, int32 width, int32 height) override {
        source = Source{framebuffer, width, height};
    }
    bool SetScaledSwapSource(uint32 framebuffer, int32 width, int32 height, const int32 rect[4],
                             bool nearest) override {
        source = Source{framebuffer, width, height, true, {rect[0], rect[1], rect[2], rect[3]}, nearest};
        return true;
    }
    bool SwapBuffers() override {
        source = Source();
        return tbDisplayBackendSDL::SwapBuffers();
    }
    struct Source {
        uint32 framebuffer = 0;
        int32 width = 0, height = 0;
        bool scaled = false;
        int32 rect[4] = {0, 0, 0, 0};
        bool nearest = false;
    } source;
};

// A 1600 x 900 window over such a present: the default main target has the window's size.
class PostScaleFrameCopy : public PostScaleDraw {
protected:
    PostScaleFrameCopy() : PostScaleDraw(1600, 900, new PostScaleCopyingBackend()) {}
    const PostScaleCopyingBackend::Source& SwapSource() {
        return static_cast<PostScaleCopyingBackend*>(Device()->GetBackend())->source;
    }
};

std::vector<unsigned char> PostScaleScreenshotRgb(unsigned* w, unsigned* h) {
    std::ifstream in(std::string(tbFileReader::GetSaveFolder()) + "screenshot.png", std::ios::binary);
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned char> rgb;
    if (file.empty() || lodepng::decode(rgb, *w, *h, file, LCT_RGB, 8) != 0) rgb.clear();
    return rgb;
}

TEST_F(PostScaleFrameCopy, AOneToOneFrameIsPresentedFromTheMainTarget) {
    uint32 w = 0, h = 0;
    tbRenderTarget::GetTargetSize(0, &w, &h);
    ASSERT_EQ(1600u, w);
    ASSERT_EQ(900u, h);
    PaintBackBuffer(kGreen);
    FillMainTarget(kRed);
    DrawScaled();

    // Nothing was drawn (the first frame's bars were cleared): the swap copies the main
    // target, pixel for pixel, into the window.
    EXPECT_EQ(kBlack, At(800, 450));
    EXPECT_EQ(tbRenderTarget::kTarget_Main, Device()->GetFrameSource());
    EXPECT_EQ(tbRenderTarget::GetFramebuffer(0), SwapSource().framebuffer);
    EXPECT_NE(0u, SwapSource().framebuffer);
    EXPECT_EQ(1600, SwapSource().width);
    EXPECT_EQ(900, SwapSource().height);
    const f32* rect = Device()->GetGameImageRect();
    EXPECT_FLOAT_EQ(rect[0], 0.0f);
    EXPECT_FLOAT_EQ(rect[1], 0.0f);
    EXPECT_FLOAT_EQ(rect[2], 1.0f);
    EXPECT_FLOAT_EQ(rect[3], 1.0f);

    // A screenshot of the frame is the picture the window gets, not the unused back buffer.
    tbCaptureRenderPass capture;
    capture.RequestScreenshot();
    capture.Draw();
    unsigned sw = 0, sh = 0;
    const std::vector<unsigned char> rgb = PostScaleScreenshotRgb(&sw, &sh);
    ASSERT_EQ(1600u, sw);
    ASSERT_EQ(900u, sh);
    const unsigned char* centre = &rgb[((size_t)450 * sw + 800) * 3];
    EXPECT_EQ(0xff, centre[0]);
    EXPECT_EQ(0x00, centre[1]);

    // The swap goes back to the back buffer for the next frame.
    Device()->Present();
    EXPECT_EQ(tbRenderTarget::kTarget_BackBuffer, Device()->GetFrameSource());
    EXPECT_EQ(0u, SwapSource().framebuffer);
}

TEST_F(PostScaleFrameCopy, AStretchedPictureIsLeftToThePresentAndAChangedOneDrawn) {
    struct Case {
        const char* what;
        f32 multiplier, gamma;
        bool cropped, pixelPerfect, screenshot;
        enum { kCopied, kStretched, kDrawn } shown;
        int32 rect[4];
    };
    const Case cases[] = {
        {"the one-to-one frame", 1.0f, 0.5f, true, false, false, Case::kCopied, {}},
        {"shrunk by the multiplier", 0.5f, 0.5f, true, false, false, Case::kDrawn, {}},
        {"gamma", 1.0f, 0.3f, true, false, false, Case::kDrawn, {}},
        {"5:3 without the crop, 1200 x 720 stretched",
         1.0f,
         0.5f,
         false,
         false,
         false,
         Case::kStretched,
         {50, 0, 1500, 900}},
        {"5:3 without the crop, 1200 x 720 in the middle",
         1.0f,
         0.5f,
         false,
         true,
         false,
         Case::kStretched,
         {200, 90, 1200, 720}},
        {"stretched, with a screenshot taken", 1.0f, 0.5f, false, false, true, Case::kDrawn, {}},
    };
    for (const Case& c : cases) {
        Device()->SetMultiplier(c.multiplier);
        Device()->SetGamma(c.gamma);
        Device()->SetCroppedHeight(c.cropped);
        Device()->SetGameResolution(400, 240);
        m_postScale.SetPixelPerfect(c.pixelPerfect);
        Device()->Present();  // the next frame's picture starts in the back buffer
        PaintBackBuffer(kGreen);
        FillMainTarget(kRed);
        tbCaptureRenderPass capture;
        tbCaptureRenderPass* const previous = captureObject;
        if (c.screenshot) {
            capture.RequestScreenshot();
            captureObject = &capture;
        }
        DrawScaled();
        captureObject = previous;
        const bool fromTarget = Device()->GetFrameSource() == tbRenderTarget::kTarget_Main;
        EXPECT_EQ(c.shown != Case::kDrawn, fromTarget) << c.what;
        EXPECT_EQ(c.shown == Case::kStretched, SwapSource().scaled) << c.what;
        if (c.shown == Case::kStretched) {
            EXPECT_EQ(tbRenderTarget::GetFramebuffer(0), SwapSource().framebuffer) << c.what;
            for (int32 k = 0; k < 4; ++k) EXPECT_EQ(c.rect[k], SwapSource().rect[k]) << c.what << " " << k;
        }
        if (!fromTarget) {
            EXPECT_EQ(kRed, At(800, 450)) << c.what;
        }
    }
}

// A window whose present shows the back buffer itself, as a graphics card's window surface does.
class PostScaleSurfaceBackend : public tbDisplayBackendSDL {
public:
    bool CopiesOnSwap() override { return false; }
};

// There even the one-to-one frame is drawn onto the back buffer, as the screen scaling always does.
TEST(tbRenderObjectPostScale, ABackBufferPresentAlwaysGetsTheDraw) {
    tbGLTestContext gl(1600, 900, {}, new PostScaleSurfaceBackend());
    tbRenderDevice* device = gl.Device();
    ASSERT_FALSE(device->CanShowTargetAsFrame());
    tbRenderTarget::Bind(0);
    device->SetCurrentTarget(0);
    device->SetViewport(0, 0, 1, 1);
    device->Clear(true, kRed, true, 1.0f, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    device->SetCurrentTarget(tbRenderTarget::kTarget_BackBuffer);
    device->SetViewport(0, 0, 1, 1);
    device->Clear(true, kGreen, false, 1.0f, 0);
    PostScale::ResetFrameState();
    PostScale scale;
    scale.Draw();
    EXPECT_EQ(kRed, tbGLTestContext::ReadPixel(800, 450));
    EXPECT_EQ(tbRenderTarget::kTarget_BackBuffer, device->GetFrameSource());
    EXPECT_FALSE(device->ShowTargetAsFrame(tbRenderTarget::kTarget_Main));
}

}  // namespace

}  // namespace tbRenderObjectPostScaleTests
