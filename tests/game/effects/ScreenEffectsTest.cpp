// The screen-wide effects through real frames of a gameplay screen: the frost of a time stop,
// the shake borders of an arena, the two-step screen transition, the background flash (read
// back from the drawn frame), the palette light of a cycling layer and the palette-lit flash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "app/tbGameFlowTransitionFade.h"
#include "effects/AnimEffect.h"
#include "effects/BGFlash.h"
#include "effects/BGPalLitFlash.h"
#include "effects/BGPaletteLight.h"
#include "effects/BossDeathFlash.h"
#include "effects/ScreenFreezeEffect.h"
#include "effects/ScreenShakeBorder.h"
#include "effects/ScreenTransitionComponent.h"
#include "framework/ControllerLight.h"
#include "framework/PaletteManager.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderTarget.h"
#include "render/tbShapeDraw.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "world/tbLayerBatch.h"
#include "tbTestFrame.h"

namespace ScreenEffectsTests {

namespace {

constexpr uint32 kRgb = 0x00ffffffu;

class ScreenEffectsTest : public ::testing::Test {
protected:
    ScreenEffectsTest() : m_gl(400, 240) {}
    void SetUp() override {
        g_saveRecord.uScreenEffectType = 0;
        tbRandom::Seed(5);
        m_screen = std::make_unique<ObjectTestScreen>();
        ControllerLight::SetAllPriorities(ControllerLight::kPriority_Reset);
        for (int32 slot = 0; slot < ControllerLight::kSlotCount && m_slot < 0; ++slot) {
            if (tbInput::GetController(slot)) m_slot = slot;
        }
        ASSERT_GE(m_slot, 0) << "a controller to light";
    }
    void TearDown() override {
        m_screen.reset();
        g_saveRecord.uScreenEffectType = 0;
    }
    uint32 Light() const { return ControllerLight::GetColor(m_slot); }
    void Frames(int32 n, f32 dt = kFrame) {
        for (int32 i = 0; i < n; ++i) m_screen->Frame(dt);
    }
    uint32 CentrePixel() {
        m_gl.Device()->Render(0.0f);
        tbRenderTarget::Bind(0);
        uint32 w = 0, h = 0;
        tbRenderTarget::GetTargetSize(0, &w, &h);
        return tbGLTestContext::ReadPixel(int32(w / 2), int32(h / 2)) & kRgb;
    }
    static const tbShapeDraw::Vertex* Drawn(const tbShapeDraw* drawer, int32* count) {
        const tbVertexBuffer* buffer = drawer->GetRenderObject().m_triangleBuffer;
        *count = buffer->GetVertexCount();
        return static_cast<const tbShapeDraw::Vertex*>(buffer->GetData());
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    int32 m_slot = -1;
};

TEST_F(ScreenEffectsTest, FrostSprinklesCrystalsRoundTheViewUntilTheFreezeEnds) {
    ObjectSoundLog::Start();
    gkEnv& env = m_screen->Env();
    env.SetFreezeTime(4.0f);
    auto* frost = new ScreenFreezeEffect(&env);
    m_screen->AddToScreen(frost);
    tbActorWatch watch(frost);
    const uint32 before = AnimEffect::GetCreatedCount();
    int32 quadrant = frost->GetQuadrant();
    f32 warnedAt = -1.0f;
    int32 crystals = 0, blinking = 0, lateBlinkers = 0, frame = 0, lastSpawn = 0;
    while (!watch.IsDeleted() && env.GetFreezeTime() > -1.0f) {
        const f32 left = env.GetFreezeTime();
        m_screen->Frame(kFrame);
        // The freezer counts its time down; the overlay only watches it.
        env.SetFreezeTime(left - kFrame);
        ++frame;
        if (warnedAt < 0.0f && ObjectSoundLog::Count(ScreenFreezeEffect::kSound_Warn) > 0) warnedAt = left;
        if (watch.IsDeleted() || frost->GetCrystalCount() == crystals) continue;
        ++crystals;
        // The timer restarts at 1/12 s with each crystal: one every fifth or sixth frame.
        if (crystals > 1) {
            EXPECT_TRUE(frame - lastSpawn == 5 || frame - lastSpawn == 6) << frame - lastSpawn;
        }
        lastSpawn = frame;
        tbActor* found[256];
        const uint32 n = env.FindActorsByType(256, found, AnimEffect::kTypeKey);
        ASSERT_GT(n, 0u);
        auto* crystal = static_cast<AnimEffect*>(found[n - 1]);
        EXPECT_EQ(crystal->GetEffectType(), ScreenFreezeEffect::kCrystalType);
        const tbVector3 p = crystal->GetPosition();
        const int32 q = quadrant % 4;
        EXPECT_EQ(p.x >= 0.0f, q == 0 || q == 3) << crystals;
        EXPECT_EQ(p.y >= 0.0f, q == 0 || q == 1) << crystals;
        EXPECT_LE(std::fabs(p.x), 20.0f);
        EXPECT_LE(std::fabs(p.y), 13.5f) << "the half screen, lifted by the crop";
        EXPECT_FLOAT_EQ(crystal->GetDepth(), 10.0f);
        EXPECT_TRUE(crystal->HasFlag(tbActor::kFlag_UnscaledTime));
        if (crystal->m_blink) ++blinking;
        if (crystal->m_blink && left > 2.0f + kFrame) ++lateBlinkers;
        ++quadrant;
    }
    EXPECT_TRUE(watch.IsDeleted());
    // Crystals while more than half a second is left, those of the last two seconds blinking.
    EXPECT_GE(crystals, 35);
    EXPECT_LE(crystals, 43);
    EXPECT_EQ(int32(AnimEffect::GetCreatedCount() - before), crystals);
    EXPECT_GE(blinking, 15);
    EXPECT_LE(blinking, 19);
    EXPECT_EQ(lateBlinkers, 0);
    EXPECT_NEAR(warnedAt, 1.0f, 2.0f * kFrame);
    EXPECT_EQ(ObjectSoundLog::Count(ScreenFreezeEffect::kSound_End), 1);
    ObjectSoundLog::Stop();
}

TEST_F(ScreenEffectsTest, ShakeBorderKindsComeFromTheKeys) {
    const struct {
        ObjectTestScreen::Properties keys;
        int32 kind;
        int32 cull;
    } cases[] = {
        {{}, 0, 2},
        {{{"TYPE", "1"}}, 1, 2},
        {{{"BORDER", "BOTTOM"}}, 1, 2},
        {{{"TYPE", "2"}, {"BORDER", "RIGHT"}}, 6, 2},
        {{{"BORDER", "LEFT"}}, 2, 2},
        {{{"BORDER", "TOP"}, {"TYPE", "5"}}, 0, 2},
        {{{"TYPE", "5"}, {"BORDER", "MIDDLE"}}, 5, 2},
        {{{"TYPE", "4"}}, 4, 5},
        {{{"TYPE", "9"}}, 0, 2},
        {{{"TYPE", "-3"}}, 0, 2},
    };
    for (const auto& c : cases) {
        auto* border = m_screen->Spawn<ScreenShakeBorder>(c.keys, tbVector3(3.0f, 4.0f, 0.0f));
        EXPECT_EQ(border->GetKind(), c.kind) << c.kind;
        EXPECT_EQ(border->GetCullMode(), c.cull) << c.kind;
        EXPECT_EQ(border->GetRegisteredEnv(), &m_screen->Env());
        if (c.kind == 4) {
            EXPECT_FLOAT_EQ(border->GetPosition().x, 3.0f);
        }
        border->DeleteActor();
        Frames(1);
    }
}

TEST_F(ScreenEffectsTest, BottomBorderShowsOnlyWhileTheCameraShakes) {
    auto* border = m_screen->Spawn<ScreenShakeBorder>({{"BORDER", "BOTTOM"}}, tbVector3());
    int32 count = 0;
    Frames(1);
    Drawn(border->GetDrawer(), &count);
    EXPECT_EQ(count, 0) << "a still camera needs no border";

    tbGameCamera& camera = m_screen->Camera();
    camera.AddShake(0.5f, 1.0f);
    for (int32 i = 0; i < 5; ++i) {
        camera.Update(kFrame);
        Frames(1);
        const tbShapeDraw::Vertex* v = Drawn(border->GetDrawer(), &count);
        ASSERT_EQ(count, 6) << i;
        f32 lo = v[0].y, hi = v[0].y, left = v[0].x, right = v[0].x;
        for (int32 k = 0; k < count; ++k) {
            lo = std::min(lo, v[k].y), hi = std::max(hi, v[k].y);
            left = std::min(left, v[k].x), right = std::max(right, v[k].x);
            EXPECT_EQ(v[k].colour, ScreenShakeBorder::kColor);
        }
        // 2.2 units tall round the drawer's y of -13, centred on the shake.
        EXPECT_NEAR(hi - lo, 2.2f, 1e-4f);
        EXPECT_NEAR((hi + lo) * 0.5f, camera.GetShakeOffset().y, 1e-4f);
        EXPECT_NEAR((left + right) * 0.5f, camera.GetShakeOffset().x, 1e-4f);
        EXPECT_NEAR(right - left, 1.2f * camera.GetViewWidth(), 1e-3f);
        EXPECT_FLOAT_EQ(border->GetDrawer()->GetRenderObject().m_transform.m[7], -13.0f);
    }
    g_saveRecord.uScreenEffectType = 2;
    Frames(1);
    Drawn(border->GetDrawer(), &count);
    EXPECT_EQ(count, 0) << "no border with shakes switched off";
    g_saveRecord.uScreenEffectType = 0;
    g_bossDeathFlashActive = true;
    g_activeBossDeathFlash = reinterpret_cast<BossDeathFlash*>(border);
    Frames(1);
    Drawn(border->GetDrawer(), &count);
    EXPECT_EQ(count, 0) << "nor over a boss death flash";
    g_bossDeathFlashActive = false;
    g_activeBossDeathFlash = nullptr;
}

TEST_F(ScreenEffectsTest, TransitionPlaysTheWipeOutThenTheWipeIn) {
    ScreenTransitionComponent transition;
    ASSERT_NE(transition.GetCurrentFade(), nullptr);
    EXPECT_EQ(transition.GetCurrentFade()->GetKind(), ScreenTransitionComponent::kOutKind);
    int32 switchedAt = -1;
    for (int32 frame = 1; frame <= 40; ++frame) {
        transition.Update(0.1f);
        if (switchedAt < 0 && transition.IsSecondPlaying()) {
            switchedAt = frame;
            ASSERT_NE(transition.GetCurrentFade(), nullptr);
            EXPECT_EQ(transition.GetCurrentFade()->GetKind(), ScreenTransitionComponent::kInKind);
            EXPECT_NEAR(transition.GetCurrentFade()->GetElapsed(), 0.1f, 1e-5f) << "updated in the same frame";
        }
    }
    // The wipe-out waits a second and plays for one; it reports done past 2 s.
    EXPECT_NEAR(switchedAt, 22, 1);
    EXPECT_TRUE(transition.IsSecondPlaying());
    EXPECT_EQ(transition.GetCurrentFade(), nullptr) << "idle once both have played";
}

/// Holds a background flash as bumpers and bombs do.
class FlashHolder : public tbActor {
public:
    explicit FlashHolder(tbEnv* env) : tbActor(env, nullptr) {
        SetCullMode(0);
        AddComponent(&m_flash, false);
    }
    BGFlash m_flash;
};

TEST_F(ScreenEffectsTest, BackgroundFlashChangesColourEveryStepAndStops) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        g_saveRecord.uScreenEffectType = reduced ? 1u : 0u;
        auto* holder = new FlashHolder(&m_screen->Env());
        m_screen->AddToScreen(holder);
        BGFlash& flash = holder->m_flash;
        flash.SetActive(true);
        flash.m_time = 0.5f;
        std::vector<uint32> colours;
        for (int32 i = 0; i < 30 && flash.m_time > 0.0f; ++i) {
            Frames(1, 0.02f);
            if (colours.empty() || colours.back() != flash.GetColor()) colours.push_back(flash.GetColor());
            EXPECT_EQ(Light(), flash.GetColor());
        }
        // A colour at once and one every 0.08 s of the half second.
        EXPECT_EQ(colours.size(), 7u);
        int32 count = 0;
        Drawn(flash.GetDrawer(), &count);
        EXPECT_EQ(count, reduced ? 0 : 6);
        if (!reduced) {
            EXPECT_EQ(CentrePixel(), flash.GetColor() & kRgb);
        }
        flash.SetActive(false);
        EXPECT_EQ(Light(), ControllerLight::GetDefaultColor());
        Drawn(flash.GetDrawer(), &count);
        EXPECT_EQ(count, 0);
        EXPECT_NE(CentrePixel(), flash.GetColor() & kRgb);
        holder->DeleteActor();
        Frames(1);
    }
}

TEST_F(ScreenEffectsTest, PaletteStepsRunBothWaysAndWrap) {
    // A 16-pixel palette image cycling all 16 colours, and one of 8 from column 4 of 12.
    const struct {
        f32 position, width, length, start;
        int32 step;
    } cases[] = {{0.0f, 16, 0, 0, 0},
                 {0.5f, 16, 0, 0, 8},
                 {1.0f, 16, 0, 0, 0},
                 {1.25f, 16, 0, 0, 4},
                 {-1.0f / 256.0f, 16, 0, 0, 15},
                 {-0.5f, 16, 0, 0, 7},
                 {0.0f, 16, 12, 4, 0},
                 {0.25f, 16, 12, 4, 4},
                 {-1.0f / 256.0f, 16, 12, 4, 7},
                 {0.3f, 16, 4, 4, -1},
                 {0.3f, 0, 0, 0, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(BGPaletteLight::StepAt(c.position, c.width, c.length, c.start), c.step)
            << c.position << " " << c.width << " " << c.length << " " << c.start;
    }
}

TEST_F(ScreenEffectsTest, PaletteLightFollowsTheCycleAndKeepsStillSteps) {
    auto* light = m_screen->Spawn<BGPaletteLight>({{"layer", "BG_PAL"}}, tbVector3());
    ASSERT_FALSE(light->IsInert());
    tbLayerBatch* batch = m_screen->Layers().GetLayerFirstBatch(m_screen->Layer("BG_PAL"));
    ASSERT_NE(batch, nullptr);
    const uint32 colour = PaletteManager::GetTextureColor(batch->m_palette, 0) | 0xff000000u;
    Frames(1);
    EXPECT_EQ(light->GetLastStep(), 0);
    EXPECT_EQ(Light(), colour);
    // The same step again sends nothing.
    ControllerLight::SetColorAll(0xff010203u, ControllerLight::kPriority_Normal);
    Frames(1);
    EXPECT_EQ(Light(), 0xff010203u);
    batch->m_cycleTime = -1.0f / 256.0f;
    Frames(1);
    const f32 length = batch->m_palette->GetPaletteLength();
    const f32 cycled = length != 0.0f ? length : f32(batch->m_palette->GetWidth());
    EXPECT_EQ(light->GetLastStep(), int32(cycled - batch->m_cycleStart) - 1) << "the last colour of the cycle";
    EXPECT_EQ(Light(), colour);

    light->DeleteActor();
    Frames(1);
    EXPECT_EQ(Light(), ControllerLight::GetDefaultColor());
}

TEST_F(ScreenEffectsTest, PaletteLightWithoutACycleStaysInert) {
    const char* const layers[] = {"NO_SUCH_LAYER", "PF_MAIN"};
    for (const char* layer : layers) {
        tbLogCapture log;
        auto* light = m_screen->Spawn<BGPaletteLight>({{"layer", layer}}, tbVector3());
        EXPECT_TRUE(light->IsInert()) << layer;
        EXPECT_TRUE(log.Contains("BGPaletteLight")) << layer;
        ControllerLight::SetColorAll(0xff0a0b0cu, ControllerLight::kPriority_Normal);
        Frames(2);
        EXPECT_EQ(Light(), 0xff0a0b0cu) << layer;
        light->DeleteActor();
        Frames(1);
    }
}

TEST_F(ScreenEffectsTest, PaletteLitFlashRunsAWaveOverTheLayers) {
    std::vector<ObjectTestScreen::LayerSpec> specs;
    const char* const names[] = {"bossBG1", "bossBG2", "bossBG3", "bossBG4", "bossBG5"};
    for (const char* name : names) specs.push_back({name, 0.0f, 10.0f, true});
    m_screen.reset();
    m_screen = std::make_unique<ObjectTestScreen>(0, specs);
    BGPalLitFlash lit(&m_screen->Env());
    lit.SetEnabled(true);
    for (const char* name : names) EXPECT_GE(lit.AddLayer(name), 0);
    // Level 0 shows swap 0, levels 1 and 2 the fixture's one swap palette.
    EXPECT_EQ(lit.AddSwap(0), 0);
    EXPECT_EQ(lit.AddSwap(1), 1);
    EXPECT_EQ(lit.AddSwap(1), 2);
    lit.ResetLevels();
    lit.Trigger();
    // Layer i ramps over 0.08 (i + 1) s; the hold runs from 0.4 s to 0.5 s.
    const struct {
        f32 at;
        int32 levels[5];
    } trace[] = {{0.05f, {2, 1, 0, 0, 0}},
                 {0.2f, {2, 2, 2, 2, 1}},
                 {0.45f, {2, 2, 2, 2, 2}},
                 {0.6f, {0, 1, 1, 2, 2}},
                 {0.85f, {0, 0, 0, 0, 0}}};
    f32 t = 0.0f;
    for (const auto& step : trace) {
        lit.Update(step.at - t);
        t = step.at;
        for (int32 i = 0; i < 5; ++i) {
            EXPECT_EQ(lit.GetLevel(i), step.levels[i]) << step.at << " layer " << i;
            EXPECT_EQ(m_screen->Layers().GetLayerPaletteSwap(m_screen->Layer(names[i])), step.levels[i] > 0 ? 1u : 0u);
        }
    }
    lit.Update(0.1f);
    EXPECT_EQ(lit.GetFlashCount(), 0) << "a flash lasts 0.9 s";

    // Overlapping flashes take the higher level of each layer: a falling one and a rising one.
    lit.Trigger();
    lit.Update(0.6f);
    lit.Trigger();
    lit.Update(0.05f);
    const int32 overlap[5] = {2, 1, 1, 1, 2};
    for (int32 i = 0; i < 5; ++i) EXPECT_EQ(lit.GetLevel(i), overlap[i]) << i;
    // Disabled, flashes neither age nor change the layers.
    lit.SetEnabled(false);
    lit.Update(5.0f);
    EXPECT_EQ(lit.GetFlashCount(), 2);
}

TEST_F(ScreenEffectsTest, PaletteLitFlashRefusesWhatItCannotHold) {
    BGPalLitFlash lit(&m_screen->Env());
    tbLogCapture log;
    EXPECT_EQ(lit.AddLayer("NO_SUCH_LAYER"), -1);
    EXPECT_EQ(lit.AddLayer(nullptr), -1);
    for (int32 i = 0; i < BGPalLitFlash::kMaxLayers; ++i) EXPECT_GE(lit.AddLayer("BG_PAL"), 0);
    EXPECT_EQ(lit.AddLayer("BG_PAL"), -1);
    EXPECT_EQ(lit.GetLayerCount(), BGPalLitFlash::kMaxLayers);
    for (int32 i = 0; i < BGPalLitFlash::kMaxSwaps; ++i) EXPECT_EQ(lit.AddSwap(i % 2), i);
    EXPECT_EQ(lit.AddSwap(1), -1);
    EXPECT_TRUE(log.Contains("BGPalLitFlash"));
    // A zero rise divides nothing: the flash only holds.
    lit.SetEnabled(true);
    lit.SetRiseTime(0.0f);
    lit.Trigger();
    lit.Update(0.0f);
    lit.Update(0.05f);
    EXPECT_EQ(lit.GetLevel(0), 2);
}

}  // namespace

}  // namespace ScreenEffectsTests
