#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <lodepng.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/tbFileReader.h"
#include "render/tbCaptureRenderPass.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderObjectPostScale.h"
#include "render/tbRenderTarget.h"
#include "tbGLTestContext.h"

namespace tbCaptureRenderPassTests {

namespace {

std::string SavePath(const char* name) { return std::string(tbFileReader::GetSaveFolder()) + name; }

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32 U32At(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | ((uint32)b[at + 3] << 24);
}

void ClearBackBuffer(tbRenderDevice* device, uint32 colour) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    device->SetCurrentTarget(tbRenderTarget::kTarget_BackBuffer);
    device->SetViewport(0, 0, 1, 1);
    device->Clear(true, colour, false, 1.0f, 0);
}

TEST(tbCaptureRenderPass, BitmapOfA400x240Frame) {
    tbGLTestContext gl(400, 240);
    ClearBackBuffer(gl.Device(), 0xff332211u);
    tbCaptureRenderPass capture;
    capture.SetKeepAsBitmap(true);
    capture.SetFileName("shot.bmp");
    capture.Draw();  // nothing asked: nothing written
    EXPECT_FALSE(std::ifstream(SavePath("shot.bmp")).good());

    capture.RequestScreenshot();
    capture.Draw();
    EXPECT_FALSE(capture.IsScreenshotRequested());
    const std::vector<unsigned char> bmp = ReadFile(SavePath("shot.bmp"));
    ASSERT_EQ(384066u, bmp.size());
    EXPECT_EQ('B', bmp[0]);
    EXPECT_EQ('M', bmp[1]);
    EXPECT_EQ(384066u, U32At(bmp, 2));
    EXPECT_EQ(66u, U32At(bmp, 10));
    EXPECT_EQ(40u, U32At(bmp, 14));
    EXPECT_EQ(400u, U32At(bmp, 18));
    EXPECT_EQ(240u, U32At(bmp, 22));
    EXPECT_EQ(0x00200001u, U32At(bmp, 26));  // one plane, 32 bits
    EXPECT_EQ(3u, U32At(bmp, 30));
    EXPECT_EQ(0x000000ffu, U32At(bmp, 54));
    EXPECT_EQ(0x0000ff00u, U32At(bmp, 58));
    EXPECT_EQ(0x00ff0000u, U32At(bmp, 62));
    EXPECT_EQ(0xff332211u, U32At(bmp, 66));
    EXPECT_EQ(0xff332211u, U32At(bmp, bmp.size() - 4));
}

bool s_hookCalled = false;
bool RefuseSave(const char* name, const void*, uint32 size) {
    s_hookCalled = std::string(name) == "screenshot.png" && size > 0;
    return false;
}

TEST(tbCaptureRenderPass, SaveHookCanRefuseTheWrite) {
    tbGLTestContext gl(400, 240);
    tbCaptureRenderPass capture;
    capture.SetSaveHook(RefuseSave);
    capture.RequestScreenshot();
    capture.Draw();
    EXPECT_TRUE(s_hookCalled);
    EXPECT_FALSE(std::ifstream(SavePath("screenshot.png")).good());
}

// The whole frame of a 1920 x 1080 window, bars and all, comes back from the PNG.
TEST(tbCaptureRenderPass, ScreenshotDecodesBackToTheFrame) {
    tbGLTestContext gl(1920, 1080);
    tbRenderDevice* device = gl.Device();
    device->SetCroppedHeight(false);  // 5:3 image with bars left and right
    tbRenderTarget::Bind(0);
    device->SetCurrentTarget(0);
    device->SetViewport(0, 0, 1, 1);
    device->Clear(true, 0xff2040ffu, true, 1.0f, 0);
    device->SetScissor(0, 0, 0.5f, 0.5f);
    device->Clear(true, 0xff00ff00u, false, 1.0f, 0);

    tbRenderObjectPostScale::ResetFrameState();
    tbRenderObjectPostScale scale;
    ClearBackBuffer(device, 0xff000000u);
    scale.Draw();

    tbCaptureRenderPass capture;
    capture.RequestScreenshot();
    capture.Draw();
    glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const std::vector<uint32> frame = tbGLTestContext::ReadPixels(0, 0, 1920, 1080);

    const std::vector<unsigned char> file = ReadFile(SavePath("screenshot.png"));
    ASSERT_FALSE(file.empty());
    std::vector<unsigned char> rgb;
    unsigned w = 0, h = 0;
    ASSERT_EQ(0u, lodepng::decode(rgb, w, h, file, LCT_RGB, 8));
    ASSERT_EQ(1920u, w);
    ASSERT_EQ(1080u, h);
    // PNG rows run top-down, GL's bottom-up.
    size_t mismatches = 0;
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x) {
            const uint32 p = frame[(size_t)(h - 1 - y) * w + x];
            const unsigned char* q = &rgb[((size_t)y * w + x) * 3];
            if (q[0] != (p & 0xff) || q[1] != ((p >> 8) & 0xff) || q[2] != ((p >> 16) & 0xff)) ++mismatches;
        }
    }
    EXPECT_EQ(0u, mismatches);
    // The picture is what was drawn: a bar, the image, the marked quarter bottom-left.
    const auto at = [&](unsigned x, unsigned yFromTop) { return &rgb[((size_t)yFromTop * w + x) * 3]; };
    EXPECT_EQ(0, at(10, 540)[0] + at(10, 540)[1] + at(10, 540)[2]);
    EXPECT_EQ(0xff, at(1500, 200)[0]);
    EXPECT_EQ(0x40, at(1500, 200)[1]);
    EXPECT_EQ(0xff, at(200, 1000)[1]);
}

void NameTooLong() {
    tbCaptureRenderPass capture;
    capture.SetFileName(std::string(tbCaptureRenderPass::kMaxFileLength, 'a').c_str());
}

TEST(tbCaptureRenderPassDeathTest, FileNameTooLongAsserts) {
    EXPECT_EXIT(NameTooLong(), ::testing::ExitedWithCode(255), "strlen\\( filename \\) < kMaxFileLength");
}

}  // namespace

namespace {

// The capture object is part of every frame: asked for, the next frame writes the file.
TEST(tbCaptureRenderPass, TakenByTheFramesLastPass) {
    tbGLTestContext gl(400, 240);
    ASSERT_NE(nullptr, captureObject);
    gl.Device()->Render(1.0f / 60);
    EXPECT_FALSE(std::ifstream(SavePath("screenshot.png")).good());
    captureObject->RequestScreenshot();
    gl.Device()->Render(1.0f / 60);
    std::vector<unsigned char> rgb;
    unsigned w = 0, h = 0;
    EXPECT_EQ(0u, lodepng::decode(rgb, w, h, ReadFile(SavePath("screenshot.png")), LCT_RGB, 8));
    EXPECT_EQ(400u, w);
    EXPECT_EQ(240u, h);
}

}  // namespace

}  // namespace tbCaptureRenderPassTests
