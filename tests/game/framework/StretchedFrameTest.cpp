// Frames of the sample data's scenes in a 1920 x 1080 window, where the 1600 x 900 main target
// is stretched by 1.2: stretched on the CPU as a software renderer's present does, each equals
// the frame the screen scaling draws in GL, within the rounding of the bilinear weights.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "platform/tbWindowFramebufferPresent.h"
#include "render/tbDisplayBackend.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderTarget.h"

namespace StretchedFrameTests {

namespace {

class StretchedFrameTest : public SampleGameTest {};

TEST_F(StretchedFrameTest, ScenesStretchedOnTheCpuMatchTheScalingDraw) {
    tbRenderDevice* device = m_gl.Device();
    device->SetScreenSize(1920, 1080, false);
    device->BeginFrame();  // the main target follows the new size
    uint32 tw = 0, th = 0;
    tbRenderTarget::GetTargetSize(0, &tw, &th);
    ASSERT_EQ(1600u, tw);
    ASSERT_EQ(900u, th);
    SDL_Window* window = (SDL_Window*)device->GetBackend()->GetSDLWindow();
    ASSERT_NE(nullptr, window);
    tbWindowFramebufferPresent present(window, (const char*)glGetString(GL_EXTENSIONS));
    LoadMenuAssets();
    BuildHeroes();

    const struct {
        const char* what;
        int32 state;
    } scenes[] = {
        {"the first stage", GAMESTATE_PLAINS},
        {"the title menu", GAMESTATE_MENU_TITLE},
        {"a versus arena", GAMESTATE_BATTLE_GYM},
    };
    for (const auto& scene : scenes) {
        Enter(scene.state, 200, kFrameStep);
        ASSERT_EQ(scene.state, tbGameFlow::GetState()) << scene.what;
        StepFrames(60);
        RenderFrame();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        ASSERT_EQ(1920, viewport[2]) << scene.what;
        ASSERT_EQ(1080, viewport[3]) << scene.what;
        const std::vector<uint32> drawn = tbGLTestContext::ReadPixels(0, 0, 1920, 1080);
        ASSERT_TRUE(present.PresentScaled(tbRenderTarget::GetFramebuffer(0), 1600, 900, {0, 0, 1920, 1080}, false));

        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_NE(nullptr, surface);
        ASSERT_EQ(1920, surface->w);
        ASSERT_EQ(1080, surface->h);
        int32 worst = 0;
        std::set<uint32> colours;
        for (int32 y = 0; y < 1080; ++y) {
            const uint8* row = (const uint8*)surface->pixels + (size_t)y * surface->pitch;
            for (int32 x = 0; x < 1920; ++x) {
                uint32 value = 0;
                memcpy(&value, row + (size_t)x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
                uint8 rgb[3];
                SDL_GetRGB(value, surface->format, &rgb[0], &rgb[1], &rgb[2]);
                const uint32 gl = drawn[(size_t)(1079 - y) * 1920 + x];
                if (colours.size() < 64) colours.insert(gl & 0xffffffu);
                for (int32 k = 0; k < 3; ++k) {
                    const int32 diff = std::abs((int32)rgb[k] - (int32)((gl >> (8 * k)) & 0xff));
                    if (diff > worst) worst = diff;
                }
            }
        }
        // A scene, not a cleared screen: the comparison would say nothing about a blank one.
        EXPECT_GE(colours.size(), 16u) << scene.what;
        EXPECT_LE(worst, 2) << scene.what;
    }
}

}  // namespace

}  // namespace StretchedFrameTests
