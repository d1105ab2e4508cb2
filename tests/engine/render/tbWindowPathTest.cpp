// The real window path: an X window, eglCreateWindowSurface, a frame drawn, read back and
// swapped. Runs under a virtual X server (tests/scripts/render_window.sh); without a display
// it has nothing to test and skips.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "math/tbMatrix4.h"
#include "render/tbDisplayBackendSDL.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderTarget.h"
#include "render/tbShader.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"
#include "tbGLTestContext.h"

namespace tbWindowPathTests {

namespace {

TEST(tbWindowPathTest, FrameIsDrawnIntoTheWindowSurfaceAndSwapped) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    tbGLTestContext gl(640, 400);
    tbRenderDevice* device = gl.Device();
    tbDisplayBackendSDL* backend = static_cast<tbDisplayBackendSDL*>(device->GetBackend());
    ASSERT_TRUE(backend->HasWindowSurface()) << "EGL fell back to a pbuffer";
    int32 w = 0, h = 0;
    device->GetWindowSize(&w, &h);
    ASSERT_EQ(640, w);
    ASSERT_EQ(400, h);

    const uint32 green = 0xff00ff00u;
    tbTexture colour;
    colour.CreateFromPixels(&green, 1, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);

    for (int32 frame = 0; frame < 3; ++frame) {
        device->BeginFrame();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        device->SetCurrentTarget(tbRenderTarget::kTarget_BackBuffer);
        device->Clear(true, 0xffff0000u, true, 1.0f, 0);
        // The screen quad over the right half only.
        device->SetViewport(0.5f, 0.0f, 0.5f, 1.0f);
        glDisable(GL_DEPTH_TEST);
        tbShader::GetAnimShader(false, false, false, true, false)->Bind();
        tbMatrix4 identity;
        tbMatrix4::Identity(&identity);
        tbRenderDeviceGL::SetMatrix(identity);
        tbRenderDeviceGL::BindTexture(0, &colour);
        tbRenderDeviceGL::BindVertexBuffer(device->GetQuadBuffer());
        tbRenderDeviceGL::DrawArrays(GL_TRIANGLES, 6);
        EXPECT_EQ(GL_NO_ERROR, glGetError());

        const uint32 left = tbGLTestContext::ReadPixel(100, 200) | 0xff000000u;
        const uint32 right = tbGLTestContext::ReadPixel(540, 200) | 0xff000000u;
        EXPECT_EQ(0xffff0000u, left) << "frame " << frame;
        EXPECT_EQ(green, right) << "frame " << frame;
        EXPECT_TRUE(backend->SwapBuffers());
        device->EndFrame();
    }
}

}  // namespace

}  // namespace tbWindowPathTests
