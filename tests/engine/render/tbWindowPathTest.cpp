// The real window path: an X window, a frame drawn, read back and swapped to the window.
// With a graphics card EGL draws into a window surface; with a software renderer (as under a
// virtual X server) into a pbuffer that the swap copies into the window's framebuffer, and the
// window's pixels are checked too. Runs under a virtual X server
// (tests/scripts/render_window.sh); without a display it has nothing to test and skips.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "math/tbMatrix4.h"
#include "platform/tbWindowFramebufferPresent.h"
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

/// The window's own pixel at (x, y), y counted from the top, as opaque RGBA (red lowest).
uint32 WindowPathPixel(SDL_Window* window, int32 x, int32 y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return 0;
    const uint8* row = (const uint8*)surface->pixels + (size_t)y * surface->pitch;
    uint32 value = 0;
    memcpy(&value, row + (size_t)x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return 0xff000000u | ((uint32)b << 16) | ((uint32)g << 8) | r;
}

TEST(tbWindowPathTest, FrameIsDrawnAndReachesTheWindow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    tbGLTestContext gl(640, 400);
    tbRenderDevice* device = gl.Device();
    tbDisplayBackendSDL* backend = static_cast<tbDisplayBackendSDL*>(device->GetBackend());
    ASSERT_TRUE(backend->PresentsToWindow()) << "EGL fell back to a pbuffer the window never shows";
    const char* renderer = (const char*)glGetString(GL_RENDERER);
    // A software renderer's frames go through the window's framebuffer, a card's through EGL.
    EXPECT_EQ(backend->CopiesOnSwap(), tbWindowFramebufferPresent::SuitsRenderer(renderer)) << renderer;
    EXPECT_EQ(backend->HasWindowSurface(), !backend->CopiesOnSwap());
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
        // The screen quad over the top right quarter only.
        device->SetViewport(0.5f, 0.5f, 0.5f, 0.5f);
        glDisable(GL_DEPTH_TEST);
        tbShader::GetAnimShader(false, false, false, true, false)->Bind();
        tbMatrix4 identity;
        tbMatrix4::Identity(&identity);
        tbRenderDeviceGL::SetMatrix(identity);
        tbRenderDeviceGL::BindTexture(0, &colour);
        tbRenderDeviceGL::BindVertexBuffer(device->GetQuadBuffer());
        tbRenderDeviceGL::DrawArrays(GL_TRIANGLES, 6);
        EXPECT_EQ(GL_NO_ERROR, glGetError());

        // GL counts rows from the bottom.
        EXPECT_EQ(0xffff0000u, tbGLTestContext::ReadPixel(100, 200) | 0xff000000u) << "frame " << frame;
        EXPECT_EQ(green, tbGLTestContext::ReadPixel(540, 300) | 0xff000000u) << "frame " << frame;
        EXPECT_EQ(0xffff0000u, tbGLTestContext::ReadPixel(540, 100) | 0xff000000u) << "frame " << frame;
        EXPECT_TRUE(backend->SwapBuffers());
        if (backend->CopiesOnSwap()) {
            // The window counts rows from the top.
            SDL_Window* window = (SDL_Window*)backend->GetSDLWindow();
            EXPECT_EQ(0xffff0000u, WindowPathPixel(window, 100, 200)) << "frame " << frame;
            EXPECT_EQ(green, WindowPathPixel(window, 540, 100)) << "frame " << frame;
            EXPECT_EQ(0xffff0000u, WindowPathPixel(window, 540, 300)) << "frame " << frame;
        }
        device->EndFrame();
    }
}

}  // namespace

}  // namespace tbWindowPathTests
