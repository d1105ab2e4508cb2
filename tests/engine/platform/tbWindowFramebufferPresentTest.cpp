// Frames read back from GL into SDL's window framebuffer: the headless test window (SDL's
// dummy driver keeps the framebuffer in memory) receives what GL drew, right side up.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <sched.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/tbWindowFramebufferPresent.h"
#include "render/tbDisplayBackend.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderTarget.h"
#include "tbGLTestContext.h"

namespace tbWindowFramebufferPresentTests {

namespace {

constexpr uint32 kPresentRed = 0xff0000ffu;
constexpr uint32 kPresentGreen = 0xff00ff00u;
constexpr uint32 kPresentBlue = 0xffff0000u;

/// The window's own pixel at (x, y), y counted from the top, as opaque RGBA (red lowest).
uint32 PresentedPixel(SDL_Window* window, int32 x, int32 y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return 0;
    const uint8* row = (const uint8*)surface->pixels + (size_t)y * surface->pitch;
    uint32 value = 0;
    memcpy(&value, row + (size_t)x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return 0xff000000u | ((uint32)b << 16) | ((uint32)g << 8) | r;
}

/// The bound framebuffer in `colour`, its top right quarter green and its bottom left pixel blue.
void PaintPresentPattern(int32 w, int32 h, uint32 colour) {
    auto clear = [](uint32 c) {
        glClearColor((c & 0xff) / 255.0f, ((c >> 8) & 0xff) / 255.0f, ((c >> 16) & 0xff) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, w, h);
    clear(colour);
    glScissor(w / 2, h / 2, w - w / 2, h - h / 2);
    clear(kPresentGreen);
    glScissor(0, 0, 1, 1);
    clear(kPresentBlue);
    glScissor(0, 0, w, h);
}

TEST(tbWindowFramebufferPresent, SoftwareRenderersByName) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        const char* name = c.renderer ? c.renderer : "null";
        EXPECT_EQ(c.software, tbWindowFramebufferPresent::SuitsRenderer(c.renderer)) << name;
    }
}

TEST(tbWindowFramebufferPresent, RasteriserThreadsFollowTheProcessorsTheProcessMayUse) {
    cpu_set_t machine;
    CPU_ZERO(&machine);
    ASSERT_EQ(sched_getaffinity(0, sizeof(machine), &machine), 0);
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &machine)) allowed.push_back(cpu);
    }
    const char* before = std::getenv("LP_NUM_THREADS");
    const std::string kept = before ? before : "";
    const struct {
        size_t processors;
        const char* threads;
    } cases[] = {{1, "0"}, {2, "0"}, {3, "0"}, {4, "3"}, {6, "5"}};
    int tried = 0;
    for (const auto& c : cases) {
        if (c.processors > allowed.size()) continue;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t i = 0; i < c.processors; ++i) CPU_SET(allowed[i], &some);
        if (sched_setaffinity(0, sizeof(some), &some) != 0) {
            ADD_FAILURE() << "could not keep the test to " << c.processors << " processors";
            break;
        }
        unsetenv("LP_NUM_THREADS");
        tbWindowFramebufferPresent::ChooseRasteriserThreads();
        const char* chosen = std::getenv("LP_NUM_THREADS");
        EXPECT_STREQ(chosen ? chosen : "(unset)", c.threads) << c.processors << " processors";
        ++tried;
    }
    // A count already given is the user's: left as it is.
    setenv("LP_NUM_THREADS", "7", 1);
    tbWindowFramebufferPresent::ChooseRasteriserThreads();
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "7");

    sched_setaffinity(0, sizeof(machine), &machine);
    if (before) {
        setenv("LP_NUM_THREADS", kept.c_str(), 1);
    } else {
        unsetenv("LP_NUM_THREADS");
    }
    EXPECT_GT(tried, 0);
}

/// Makes the main target the given size (the game resolution, uncropped, at k = 1 in a small
/// window) and binds it.
uint32 PresentTarget(tbRenderDevice* device, int32 w, int32 h) {
    device->SetCroppedHeight(false);
    device->SetGameResolution(w, h);
    uint32 tw = 0, th = 0;
    tbRenderTarget::GetTargetSize(0, &tw, &th);
    EXPECT_EQ((uint32)w, tw);
    EXPECT_EQ((uint32)h, th);
    const uint32 framebuffer = tbRenderTarget::GetFramebuffer(0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return framebuffer;
}

/// The same pictures, read back as the context offers and as a context without the row order and
/// read format extensions must (rows flipped and colours swapped by hand).
class tbWindowFramebufferPresentReads : public ::testing::TestWithParam<bool> {};

TEST_P(tbWindowFramebufferPresentReads, CopiesTheBackBufferOrATargetRightSideUp) {
    tbGLTestContext gl(480, 300);
    SDL_Window* window = (SDL_Window*)gl.Device()->GetBackend()->GetSDLWindow();
    ASSERT_NE(nullptr, window);
    const bool offered = GetParam();
    tbWindowFramebufferPresent present(window, offered ? (const char*)glGetString(GL_EXTENSIONS) : "");
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(nullptr, surface) << SDL_GetError();
    ASSERT_EQ(480, surface->w);
    ASSERT_EQ(300, surface->h);

    // The back buffer, of the window's size.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    PaintPresentPattern(480, 300, kPresentRed);
    ASSERT_TRUE(present.Present(0, 480, 300));
    EXPECT_EQ(kPresentGreen, PresentedPixel(window, 470, 10));
    EXPECT_EQ(kPresentGreen, PresentedPixel(window, 240, 149));
    EXPECT_EQ(kPresentRed, PresentedPixel(window, 240, 150));
    EXPECT_EQ(kPresentRed, PresentedPixel(window, 239, 10));
    EXPECT_EQ(kPresentBlue, PresentedPixel(window, 0, 299));

    // A smaller target fills the window's top left and leaves the rest as it was.
    uint32 target = PresentTarget(gl.Device(), 400, 240);
    PaintPresentPattern(400, 240, kPresentBlue);
    ASSERT_TRUE(present.Present(target, 400, 240));
    EXPECT_EQ(kPresentGreen, PresentedPixel(window, 250, 0));
    EXPECT_EQ(kPresentGreen, PresentedPixel(window, 399, 119));
    EXPECT_EQ(kPresentBlue, PresentedPixel(window, 250, 120));
    EXPECT_EQ(kPresentBlue, PresentedPixel(window, 199, 0));
    EXPECT_EQ(kPresentGreen, PresentedPixel(window, 450, 10));
    EXPECT_EQ(kPresentRed, PresentedPixel(window, 10, 280));

    // Of a larger one the window shows the top left part.
    target = PresentTarget(gl.Device(), 640, 360);
    PaintPresentPattern(640, 360, kPresentRed);
    // Presenting leaves the bound framebuffer and the pack state as they were.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    ASSERT_TRUE(present.Present(target, 640, 360));
    EXPECT_EQ(kPresentGreen, PresentedPixel(window, 470, 0));
    EXPECT_EQ(kPresentRed, PresentedPixel(window, 300, 0));
    EXPECT_EQ(kPresentGreen, PresentedPixel(window, 470, 179));
    EXPECT_EQ(kPresentRed, PresentedPixel(window, 470, 180));
    GLint bound = -1, alignment = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(0, bound);
    EXPECT_EQ(1, alignment);
    // Later reads count rows from the bottom again: the back buffer's bottom left pixel first.
    const std::vector<uint32> column = tbGLTestContext::ReadPixels(0, 0, 1, 2);
    EXPECT_EQ(kPresentBlue, column[0]);
    EXPECT_EQ(kPresentRed, column[1]);
}

INSTANTIATE_TEST_SUITE_P(Extensions, tbWindowFramebufferPresentReads, ::testing::Bool());

/// The window's pixels, rows from the top, as opaque RGBA.
std::vector<uint32> WindowPixels(SDL_Window* window, int32 w, int32 h) {
    std::vector<uint32> pixels;
    for (int32 y = 0; y < h; ++y) {
        for (int32 x = 0; x < w; ++x) pixels.push_back(PresentedPixel(window, x, y));
    }
    return pixels;
}

TEST(tbWindowFramebufferPresent, APresentOfTheChangedAreasShowsWhatAWholeOneShows) {
    // A target presented whole, then areas of it painted over and presented by those areas
    // alone: the window shows what a second window shown the whole target does. At the target's
    // size and stretched; areas at the corners, a pixel wide or high, and across the target.
    tbGLTestContext gl(480, 300);
    const uint32 target = PresentTarget(gl.Device(), 400, 240);
    const struct {
        int32 x0, y0, x1, y1;
    } areas[] = {{0, 0, 0, 0},       {399, 239, 399, 239}, {17, 3, 140, 3},
                 {250, 0, 250, 239}, {0, 100, 399, 131},   {380, 220, 399, 239}};
    const char* extensions = (const char*)glGetString(GL_EXTENSIONS);
    for (const bool stretched : {false, true}) {
        const int32 ww = stretched ? 480 : 400, wh = stretched ? 288 : 240;
        SDL_Window* shown = SDL_CreateWindow("areas", 0, 0, ww, wh, SDL_WINDOW_HIDDEN);
        SDL_Window* whole = SDL_CreateWindow("whole", 0, 0, ww, wh, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(shown && whole) << SDL_GetError();
        {
            tbWindowFramebufferPresent byAreas(shown, extensions), byWhole(whole, extensions);
            auto presentTo = [&](tbWindowFramebufferPresent& present, const tbWindowFramebufferPresent::Areas* a) {
                return stretched ? present.PresentScaled(target, 400, 240, {0, 0, ww, wh}, false, a)
                                 : present.Present(target, 400, 240, a);
            };
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            PaintPresentPattern(400, 240, kPresentRed);
            ASSERT_TRUE(presentTo(byAreas, nullptr));
            uint32 colour = 0xff102030u;
            for (const auto& a : areas) {
                glBindFramebuffer(GL_FRAMEBUFFER, target);
                glEnable(GL_SCISSOR_TEST);
                glScissor(a.x0, a.y0, a.x1 - a.x0 + 1, a.y1 - a.y0 + 1);
                colour += 0x00231507u;
                glClearColor((colour & 0xff) / 255.0f, ((colour >> 8) & 0xff) / 255.0f,
                             ((colour >> 16) & 0xff) / 255.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
                glScissor(0, 0, 400, 240);
                const tbWindowFramebufferPresent::Areas changed = {{a.x0, a.y0, a.x1, a.y1}};
                ASSERT_TRUE(presentTo(byAreas, &changed));
                EXPECT_TRUE(byAreas.ShowedChangesOnly()) << a.x0 << "," << a.y0;
                ASSERT_TRUE(presentTo(byWhole, nullptr));
                EXPECT_EQ(WindowPixels(whole, ww, wh), WindowPixels(shown, ww, wh))
                    << (stretched ? "stretched, " : "") << "area " << a.x0 << "," << a.y0 << " to " << a.x1 << ","
                    << a.y1;
            }
        }
        SDL_DestroyWindow(shown);
        SDL_DestroyWindow(whole);
    }
}

}  // namespace

}  // namespace tbWindowFramebufferPresentTests
