// What the software rasteriser's frames save (figures drawn only where their texels are not
// clear, and without the discard where none is; clears made as copies of a cleared target; a
// frame's start put back, and its present copied, only where frames changed the target)
// leaves the frame as it was: scenes of the sample data read back from the main target, and
// from the window, are the same, byte for byte, with each saving and without it.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "platform/tbFrameScaler.h"
#include "platform/tbWindowFramebufferPresent.h"
#include "math/tbShape.h"
#include "render/tbBackdropBase.h"
#include "render/tbKeptPass.h"
#include "render/tbKeptTexelDraw.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "render/tbRenderTarget.h"
#include "render/tbCamera.h"
#include "render/tbTargetChanges.h"
#include "world/tbLayerBatch.h"
#include "world/tbLayerManager.h"

namespace SoftwareFrameTests {

namespace {

/// One saving: how to turn it on and off, and how many times it was made so far.
struct Saving {
    const char* what;
    void (*use)(bool);
    uint64 (*made)();
    /// Scenes that must make it (by state); the others may.
    std::vector<int32> madeIn;
};

uint64 CutQuads() { return tbKeptTexelDraw::GetStats().cutQuads; }
uint64 OpaqueDraws() { return tbKeptTexelDraw::GetStats().opaqueDraws; }
uint64 OutOfSight() { return tbKeptTexelDraw::GetStats().outOfSight; }

class SoftwareFrameTest : public SampleGameTest {
protected:
    void TearDown() override {
        tbKeptTexelDraw::SetEnabled(true);
        tbRenderTarget::SetClearByCopy(true);
        tbTargetChanges::SetEnabled(true);
        tbBackdropBase::SetEnabled(true);
        tbKeptPass::SetEnabled(true);
        SampleGameTest::TearDown();
    }

    static std::vector<uint32> ReadTarget() {
        uint32 w = 0, h = 0;
        tbRenderTarget::GetTargetSize(0, &w, &h);
        tbRenderTarget::Bind(0);
        return tbGLTestContext::ReadPixels(0, 0, int32(w), int32(h));
    }

    /// The frame with the saving on or off; on, a first frame lets it take what it keeps
    /// from one frame to the next (the cleared copy) first.
    std::vector<uint32> Draw(const Saving& saving, bool on) {
        saving.use(on);
        if (on) RenderFrame();
        RenderFrame();
        return ReadTarget();
    }

    /// The same game frame drawn with a saving on, then off (its frame in `without`): the pixels
    /// that differ.
    size_t DifferWithAndWithout(void (*use)(bool), std::vector<uint32>* without = nullptr) {
        use(true);
        RenderFrame();
        const std::vector<uint32> with = ReadTarget();
        use(false);
        RenderFrame();
        std::vector<uint32> drawn = ReadTarget();
        EXPECT_EQ(drawn.size(), with.size());
        size_t differ = 0;
        for (size_t i = 0; i < drawn.size() && i < with.size(); ++i) differ += drawn[i] != with[i] ? 1 : 0;
        if (without) without->swap(drawn);
        return differ;
    }

    /// Which scenes the frame tests walk through: still ones and ones whose figures move.
    struct Scene {
        const char* what;
        int32 state;
    };
    static constexpr Scene kScenes[] = {
        {"the first stage", GAMESTATE_PLAINS},
        {"the enemy gym", GAMESTATE_ENEMY_GYM},
        {"the title menu", GAMESTATE_MENU_TITLE},
        {"a versus arena", GAMESTATE_BATTLE_GYM},
    };

    /// Enters the scene's state and lets it run `settle` frames; false when it was not entered.
    bool EnterScene(const Scene& scene, int32 settle) {
        Enter(scene.state, 200, kFrameStep);
        if (tbGameFlow::GetState() != scene.state) return false;
        StepFrames(settle);
        return true;
    }
};

constexpr SoftwareFrameTest::Scene SoftwareFrameTest::kScenes[];

/// Pixels of the window's row `y` (from the top) whose colour is not that of `expected` (RGBA
/// words, red lowest; alpha not compared).
size_t DifferingInRow(SDL_Surface* surface, int32 y, const uint32* expected, int32 count) {
    const uint8* row = (const uint8*)surface->pixels + (size_t)y * surface->pitch;
    const SDL_PixelFormat* f = surface->format;
    size_t differ = 0;
    if (f->BytesPerPixel == 4 && f->Rmask == 0xff0000u && f->Gmask == 0xff00u && f->Bmask == 0xffu) {
        // Blue first, as windows keep it: word against word.
        const uint32* window = (const uint32*)row;
        for (int32 x = 0; x < count; ++x) {
            const uint32 e = expected[x];
            const uint32 swapped = ((e & 0xffu) << 16) | (e & 0xff00u) | ((e >> 16) & 0xffu);
            differ += (window[x] & 0xffffffu) != swapped ? 1 : 0;
        }
        return differ;
    }
    for (int32 x = 0; x < count; ++x) {
        uint32 value = 0;
        memcpy(&value, row + (size_t)x * f->BytesPerPixel, f->BytesPerPixel);
        uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(value, f, &r, &g, &b);
        differ += (((uint32)b << 16) | ((uint32)g << 8) | r) != (expected[x] & 0xffffffu) ? 1 : 0;
    }
    return differ;
}

TEST_F(SoftwareFrameTest, ScenesDrawTheSameFrameWithEachSavingAndWithout) {
    LoadMenuAssets();
    BuildHeroes();
    const Saving savings[] = {
        {"figures cut to their kept texels",
         &tbKeptTexelDraw::SetEnabled,
         &CutQuads,
         {GAMESTATE_PLAINS, GAMESTATE_ENEMY_GYM}},
        {"figures out of sight left without a draw's state",
         &tbKeptTexelDraw::SetEnabled,
         &OutOfSight,
         {GAMESTATE_ENEMY_GYM}},
        {"figures without the discard",
         &tbKeptTexelDraw::SetEnabled,
         &OpaqueDraws,
         {GAMESTATE_PLAINS, GAMESTATE_ENEMY_GYM, GAMESTATE_BATTLE_GYM}},
        {"clears as copies",
         &tbRenderTarget::SetClearByCopy,
         &tbRenderTarget::GetCopiedClears,
         {GAMESTATE_PLAINS, GAMESTATE_ENEMY_GYM, GAMESTATE_MENU_TITLE, GAMESTATE_BATTLE_GYM}},
    };
    for (const Scene& scene : kScenes) {
        ASSERT_TRUE(EnterScene(scene, 60)) << scene.what;
        for (const Saving& saving : savings) {
            const std::vector<uint32> without = Draw(saving, false);
            const uint64 before = saving.made();
            const std::vector<uint32> with = Draw(saving, true);
            const bool mustMake =
                std::find(saving.madeIn.begin(), saving.madeIn.end(), scene.state) != saving.madeIn.end();
            if (mustMake) {
                EXPECT_GT(saving.made(), before) << scene.what << ", " << saving.what;
            }
            ASSERT_EQ(without.size(), with.size());
            size_t differ = 0;
            std::set<uint32> colours;
            for (size_t i = 0; i < without.size(); ++i) {
                if (without[i] != with[i]) ++differ;
                if (colours.size() < 64) colours.insert(without[i]);
            }
            // A scene, not a cleared screen: the comparison would say nothing about a blank one.
            EXPECT_GE(colours.size(), 8u) << scene.what;
            EXPECT_EQ(0u, differ) << scene.what << ", " << saving.what << ": pixels that differ";
        }
    }
}

TEST_F(SoftwareFrameTest, FramesPutBackInPartDrawWhatWholeStartsDraw) {
    // Frame after frame while the scene moves on: each drawn from a start put back only where
    // the last frame wrote (and where the backdrop base's picture changed), then drawn again,
    // the same game frame, from a start put back whole.
    LoadMenuAssets();
    BuildHeroes();
    for (const Scene& scene : kScenes) {
        ASSERT_TRUE(EnterScene(scene, 30)) << scene.what;
        tbTargetChanges::ResetStats();
        size_t differ = 0;
        for (int32 frame = 0; frame < 6; ++frame) {
            StepFrames(1);
            differ += DifferWithAndWithout(&tbTargetChanges::SetEnabled);
        }
        tbTargetChanges::SetEnabled(true);
        EXPECT_EQ(0u, differ) << scene.what << ": pixels that differ";
        EXPECT_GE(tbTargetChanges::GetStats().starts, 5u) << scene.what << ": starts put back in part";
    }
}

TEST_F(SoftwareFrameTest, HudsKeptFromTheLastFrameDrawWhatDrawnHudsDraw) {
    // Frame after frame while the scene moves on: each drawn with the HUD left as the last
    // frame drew it wherever its draws are the same, then the same game frame with the HUD
    // drawn. In the gym the hero loses health and picks up money, whose figure then counts up
    // over the frames after: the HUD changes between frames where it stands.
    LoadMenuAssets();
    BuildHeroes();
    for (const Scene& scene : kScenes) {
        ASSERT_TRUE(EnterScene(scene, 30)) << scene.what;
        const bool gym = scene.state == GAMESTATE_ENEMY_GYM;
        gkEnvPlayer* hero = Screen() ? Screen()->GetPlayer(0) : nullptr;
        if (gym) {
            ASSERT_NE(nullptr, hero);
        }
        tbKeptPass::ResetStats();
        size_t differ = 0;
        for (int32 frame = 0; frame < 16; ++frame) {
            StepFrames(1);
            if (gym && frame == 4) hero->SetCombatHealth(hero->GetCombatHealth() - 1.0f);
            if (gym && frame == 9) hero->GiveMoney(25);
            differ += DifferWithAndWithout(&tbKeptPass::SetEnabled);
        }
        if (gym) {
            // A translucent sheet over the whole screen, drawn before the HUD: it reaches what
            // the start left of the HUD before the HUD takes its turn.
            tbShapeDraw sheet(&passBackground, 2, 0);
            tbVector3 at;
            tbRenderPass::GetGameCamera()->GetPosition(&at);
            const std::vector<uint32> before = ReadTarget();
            size_t shown = 0;
            for (int32 frame = 0; frame < 3; ++frame) {
                StepFrames(1);
                sheet.AddRect(tbShape(tbVector3(at.x, at.y, 0.0f), 500.0f, 500.0f, 0.0f), 0x80ff8040u, true);
                sheet.Update(0.0f);
                std::vector<uint32> drawn;
                differ += DifferWithAndWithout(&tbKeptPass::SetEnabled, &drawn);
                for (size_t i = 0; frame == 0 && i < drawn.size() && i < before.size(); ++i) {
                    shown += drawn[i] != before[i] ? 1 : 0;
                }
            }
            EXPECT_GT(shown, before.size() / 2) << "the sheet shows";
        }
        tbKeptPass::SetEnabled(true);
        EXPECT_EQ(0u, differ) << scene.what << ": pixels that differ";
        // The title menu's HUD draws nothing, and the versus arena draws its world again over
        // the HUD's rectangles every frame: there the HUD is drawn every frame.
        const tbKeptPass::Stats& stats = tbKeptPass::GetStats();
        if (scene.state == GAMESTATE_PLAINS || gym) {
            EXPECT_GE(stats.kept, 3u) << scene.what << ": frames whose HUD stood";
        }
        if (gym) {
            EXPECT_GE(stats.putBack, 2u) << scene.what << ": HUDs left, then put back and drawn";
        }
    }
}

TEST_F(SoftwareFrameTest, BasePicturesPaintedAgainInPartDrawWhatTheRasteriserDraws) {
    // Frame after frame while the first stage's clouds drift (less than a pixel between two, or
    // a few): the backdrop base's picture is painted again only where its changed layers lie,
    // over the last one; the same game frame drawn without the base, the rasteriser drawing the
    // layers, is the same. Also with the sky hidden, where the clear colour shows under the
    // clouds, and with the clouds stretched by 1.3 and moved on by a fifth of a pixel a frame,
    // where their texels' edges cross pixel centres while their own edges stay. With the sky, the
    // frames go on until it has stood long enough for a picture of it alone to be kept, which
    // the later frames start from under the clouds.
    LoadMenuAssets();
    BuildHeroes();
    Enter(GAMESTATE_PLAINS, 200, kFrameStep);
    ASSERT_EQ(GAMESTATE_PLAINS, tbGameFlow::GetState());
    StepFrames(30);
    tbLayerManager* manager = World()->GetLayerManager(0);
    ASSERT_NE(nullptr, manager);
    tbLayerBatch* sky = manager->GetLayerFirstBatch(manager->GetLayerIndex("BG_SKY"));
    tbLayerBatch* clouds = manager->GetLayerFirstBatch(manager->GetLayerIndex("BG_CLOUDS"));
    ASSERT_NE(nullptr, sky);
    ASSERT_NE(nullptr, clouds);
    uint32 tw = 0, th = 0;
    tbRenderTarget::GetTargetSize(0, &tw, &th);
    // World units a pixel of the target, as the screen camera spans the game's width.
    const f32 pixel = f32(tbRenderDevice::kBaseWidth) * 0.1f / f32(tw);
    enum { kSky, kNoSky, kStretched } const configs[] = {kSky, kNoSky, kStretched};
    for (const auto config : configs) {
        sky->m_visible = config == kNoSky ? 0 : 1;
        size_t differ = 0;
        uint64 inPart = 0, prefixes = 0;
        const int32 frames = config == kSky ? 16 : 6;
        for (int32 frame = 0; frame < frames; ++frame) {
            StepFrames(config == kStretched ? 0 : (frame % 2 == 0 ? 1 : 8));
            if (config == kStretched) {
                clouds->m_transform.m[0] = 1.3f;
                clouds->m_transform.m[3] = pixel * 0.2f * f32(frame);
            }
            tbBackdropBase::SetEnabled(true);
            tbBackdropBase::ResetStats();
            RenderFrame();
            EXPECT_EQ(1u, tbBackdropBase::GetStats().frames) << frame;
            inPart += tbBackdropBase::GetStats().partPictures;
            prefixes += tbBackdropBase::GetStats().prefixes;
            const std::vector<uint32> based = ReadTarget();
            tbBackdropBase::SetEnabled(false);
            RenderFrame();
            const std::vector<uint32> drawn = ReadTarget();
            ASSERT_EQ(drawn.size(), based.size());
            for (size_t i = 0; i < drawn.size(); ++i) differ += drawn[i] != based[i] ? 1 : 0;
        }
        tbBackdropBase::SetEnabled(true);
        EXPECT_EQ(0u, differ) << "config " << int(config) << ": pixels that differ";
        EXPECT_GE(inPart, 3u) << "config " << int(config) << ": pictures painted again in part";
        if (config == kSky) {
            EXPECT_GE(prefixes, 1u) << "pictures of the standing sky kept";
        }
    }
    sky->m_visible = 1;
}

TEST_F(SoftwareFrameTest, PresentsOfWhatChangedShowTheWholeFrame) {
    // Frames presented into a window of the target's size and into one 1.2 times as large (the
    // stretch), each copying only what changed since the last: the window shows every frame
    // whole, as the frame read back and copied (or stretched) whole.
    tbRenderDevice* device = m_gl.Device();
    device->SetScreenSize(1920, 1080, false);
    device->BeginFrame();  // the main target follows the new size
    uint32 tw = 0, th = 0;
    tbRenderTarget::GetTargetSize(0, &tw, &th);
    ASSERT_EQ(1600u, tw);
    ASSERT_EQ(900u, th);
    LoadMenuAssets();
    BuildHeroes();
    const char* extensions = (const char*)glGetString(GL_EXTENSIONS);
    for (const bool stretched : {false, true}) {
        const int32 ww = stretched ? 1920 : 1600, wh = stretched ? 1080 : 900;
        SDL_Window* window = SDL_CreateWindow("present", 0, 0, ww, wh, SDL_WINDOW_HIDDEN);
        ASSERT_NE(nullptr, window) << SDL_GetError();
        {
            tbWindowFramebufferPresent present(window, extensions);
            tbFrameScaler scaler;
            for (const Scene& scene : kScenes) {
                // A level, a menu and a versus arena; the gym's figures are the level's kind.
                if (scene.state == GAMESTATE_ENEMY_GYM) continue;
                ASSERT_TRUE(EnterScene(scene, 30)) << scene.what;
                int32 parts = 0;
                size_t differ = 0;
                for (int32 k = 0; k < 5; ++k) {
                    StepFrames(1);
                    RenderFrame();
                    tbTargetChanges::Rects rects;
                    tbWindowFramebufferPresent::Areas areas;
                    const bool known = tbTargetChanges::TakeChangedSincePresent(&rects);
                    for (const tbTargetChanges::Rect& r : rects) areas.push_back({r.x0, r.y0, r.x1, r.y1});
                    const uint32 framebuffer = tbRenderTarget::GetFramebuffer(0);
                    if (stretched) {
                        ASSERT_TRUE(present.PresentScaled(framebuffer, 1600, 900, {0, 0, 1920, 1080}, false,
                                                          known ? &areas : nullptr));
                    } else {
                        ASSERT_TRUE(present.Present(framebuffer, 1600, 900, known ? &areas : nullptr));
                    }
                    parts += present.ShowedChangesOnly() ? 1 : 0;
                    // The frame read back whole, and stretched whole where the window is larger.
                    std::vector<uint32> frame = ReadTarget();
                    if (stretched) {
                        std::vector<uint32> out((size_t)ww * wh);
                        scaler.Scale({(const uint8*)frame.data(), 1600, 900, 1600 * 4, true},
                                     {(uint8*)out.data(), ww, wh, ww * 4}, {0, 0, ww, wh}, false);
                        frame.swap(out);
                    }
                    SDL_Surface* surface = SDL_GetWindowSurface(window);
                    ASSERT_NE(nullptr, surface);
                    for (int32 y = 0; y < wh; ++y) {
                        // The read-back rows are bottom up; the stretch already turned them.
                        differ +=
                            DifferingInRow(surface, y, frame.data() + (size_t)(stretched ? y : wh - 1 - y) * ww, ww);
                    }
                }
                EXPECT_EQ(0u, differ) << scene.what << (stretched ? ", stretched" : "") << ": pixels that differ";
                EXPECT_GE(parts, 3) << scene.what << (stretched ? ", stretched" : "") << ": presents in part";
            }
        }
        SDL_DestroyWindow(window);
    }
}

}  // namespace

}  // namespace SoftwareFrameTests
