// The layer swap and wobble: the wobble of a vertex, the swap's frames in and out, the permanent
// wobble, stopping a swap, and what a swap does to the layers of a loaded layer file.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLayerSwap.h"
#include "tbGLTestContext.h"
#include "tbInputTestScope.h"
#include "tbLayerWriter.h"
#include "tbTempFolder.h"
#include "world/tbLayerManager.h"

namespace gkLayerSwapTests {

namespace {

class gkLayerSwapTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.ClearFlags();
        g_saveSlot = SaveData();
        g_layerWobbleCallback = nullptr;
    }
    void TearDown() override {
        g_sessionManager.ClearFlags();
        g_layerWobbleCallback = nullptr;
    }
};

TEST_F(gkLayerSwapTest, WobbleMovesAVertexBySines) {
    const struct {
        f32 strength, phase1, phase2, x, y;
    } cases[] = {
        {0.0f, 1.0f, 2.0f, 3.0f, 4.0f},
        {1.0f, 0.0f, 0.0f, 3.0f, 4.0f},
        {0.5f, 0.7f, -1.3f, -12.0f, 20.5f},
        {1.0f, 3.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        gkLayerSwap swap;
        swap.SetStrength(c.strength);
        swap.SetPhase(0, c.phase1);
        swap.SetPhase(1, c.phase2);
        f32 x = c.x, y = c.y;
        swap.Wobble(x, y);
        const f32 wantX = c.x + std::sin(c.y * 0.2f + c.phase1) * c.strength * 0.3f;
        const f32 wantY = c.y + std::sin(c.phase2 + wantX * 0.2f) * c.strength * 0.09f;
        EXPECT_FLOAT_EQ(x, wantX) << c.strength;
        EXPECT_FLOAT_EQ(y, wantY) << c.strength << " (from the moved x)";
        if (c.strength == 0.0f) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
    }
}

TEST_F(gkLayerSwapTest, TheCallbackWobblesOnlyOnAScreen) {
    f32 x = 3.0f, y = 4.0f, z = 1.0f;
    LayerWobble(x, y, z);
    EXPECT_EQ(x, 3.0f) << "no current screen";
    tbInputTestScope input;
    tbGameFlow::Reset();
    auto env = std::make_unique<gkEnv>(0);
    env->GetLayerSwap().SetStrength(1.0f);
    LayerWobble(x, y, z);
    EXPECT_NE(x, 3.0f);
    EXPECT_EQ(z, 1.0f);
    g_layerWobbleCallback = &LayerWobble;
    env.reset();
    EXPECT_EQ(g_layerWobbleCallback, nullptr) << "the screen's end clears the callback";
}

/// One frame of a swap: the state after it, the main-layers byte, whether it is active, the
/// wobble strength and whether the alternative layers wobble.
struct Frame {
    int32 state;
    bool main;
    bool active;
    f32 strength;
    bool wobbling;
};

void ExpectTrace(gkLayerSwap& swap, f32 dt, const Frame* frames, int32 count, const char* what) {
    for (int32 i = 0; i < count; ++i) {
        swap.Update(dt, nullptr);
        const Frame& f = frames[i];
        EXPECT_EQ(swap.GetState(), f.state) << what << " frame " << i;
        EXPECT_EQ(swap.GetMainLayersByte(), f.main) << what << " frame " << i;
        EXPECT_EQ(swap.IsActive(), f.active) << what << " frame " << i;
        EXPECT_FLOAT_EQ(swap.GetStrength(), f.strength) << what << " frame " << i;
        EXPECT_EQ(g_layerWobbleCallback != nullptr, f.wobbling) << what << " frame " << i;
    }
}

TEST_F(gkLayerSwapTest, ASwapBlinksInHoldsAndBlinksOut) {
    // Quarter-second frames: the blink runs out every frame, the swap in takes four frames.
    gkLayerSwap swap;
    swap.Start(true, false, 0.5f, nullptr);
    const Frame in[] = {
        {1, true, true, 0.125f, true},  {1, false, true, 0.25f, true},
        {1, true, true, 0.375f, true},  {2, false, true, 0.0f, true},
        {2, false, true, 0.125f, true}, {2, false, false, 0.25f, true},  // the half-second duration has run out
    };
    ExpectTrace(swap, 0.25f, in, TB_ARRAY_SIZE(in), "in");
    EXPECT_FLOAT_EQ(swap.GetDuration(), 0.0f);
    const Frame out[] = {
        {11, true, false, 0.25f, false},
        {11, false, false, 0.25f, false},
        {11, true, false, 0.25f, false},
        {0, true, false, 0.25f, false},
    };
    ExpectTrace(swap, 0.25f, out, TB_ARRAY_SIZE(out), "out");
    swap.Update(0.25f, nullptr);
    EXPECT_EQ(swap.GetState(), 0) << "idle until started again";
}

TEST_F(gkLayerSwapTest, TheAlchemistsSwapIsTwiceAsFastAndADurationOfZeroHolds) {
    g_saveSlot.uPlayerType = kPlayerType_Devove;
    gkLayerSwap swap;
    swap.Start(true, false, 0.0f, nullptr);
    for (int32 i = 0; i < 2; ++i) swap.Update(0.25f, nullptr);
    EXPECT_EQ(swap.GetState(), gkLayerSwap::kState_Swapped);
    for (int32 i = 0; i < 40; ++i) swap.Update(0.25f, nullptr);
    EXPECT_TRUE(swap.IsActive());
    EXPECT_FLOAT_EQ(swap.GetStrength(), 1.0f) << "clamped";
    // The blink restarts shorter by the frame's share of the swap.
    gkLayerSwap blink;
    blink.Start(true, false, 0.0f, nullptr);
    blink.Update(0.1f, nullptr);
    EXPECT_FLOAT_EQ(blink.GetBlinkTimer(), 0.06f - (0.1f / 0.5f) * 0.025f);
}

TEST_F(gkLayerSwapTest, PermanentWobbleNeverStartsTheSwap) {
    g_sessionManager.SetFlag(gkLayerSwap::kPermanentWobbleFlag, true);
    gkLayerSwap swap;
    swap.Start(true, false, 0.0f, nullptr);
    swap.Update(0.5f, nullptr);
    swap.Update(0.5f, nullptr);
    EXPECT_EQ(swap.GetState(), gkLayerSwap::kState_Idle);
    EXPECT_EQ(g_layerWobbleCallback, &LayerWobble);
    EXPECT_FLOAT_EQ(swap.GetPhase(0), 1.6f);
    EXPECT_FLOAT_EQ(swap.GetPhase(1), 3.2f);
    EXPECT_FLOAT_EQ(swap.GetAmplitude(1), 0.6f);
    EXPECT_FLOAT_EQ(swap.GetStrength(), 1.0f);
}

TEST_F(gkLayerSwapTest, StoppingASwap) {
    gkLayerSwap idle;
    idle.Start(false, true, 0.0f, nullptr);
    EXPECT_EQ(idle.GetState(), 0);
    EXPECT_FALSE(idle.GetMainLayersByte());
    EXPECT_EQ(g_layerWobbleCallback, nullptr);

    gkLayerSwap running;
    running.Start(true, false, 0.0f, nullptr);
    for (int32 i = 0; i < 5; ++i) running.Update(0.25f, nullptr);
    ASSERT_EQ(g_layerWobbleCallback, &LayerWobble);
    running.Start(false, true, 0.0f, nullptr);
    EXPECT_EQ(running.GetState(), 0);
    EXPECT_FALSE(running.IsActive());
    EXPECT_EQ(g_layerWobbleCallback, nullptr) << "ended at once, no wobble";
    EXPECT_FLOAT_EQ(running.GetAccumulated(), 0.25f) << "the timers stay without a new start";
    running.Start(true, true, 0.0f, nullptr);
    EXPECT_EQ(running.GetState(), 0) << "nothing runs: a restart needs a sequence";
    running.Update(0.25f, nullptr);
    running.Start(true, true, 2.0f, nullptr);
    EXPECT_FLOAT_EQ(running.GetAccumulated(), 0.0f) << "an active restart zeroes the timers";
    EXPECT_FLOAT_EQ(running.GetDuration(), 2.0f);
}

/// Three layers of one solid tile: the plain play field and two alternative layers.
std::string WriteLayers(const tbTempFolder& folder) {
    tbLayerWriter w(10, 2, 2);
    tbLayerWriter::Image image;
    image.width = 2;
    image.height = 2;
    image.pixels.assign(4, 0xff0000ffu);
    const uint32 red = w.AddImage(image);
    const uint32 uvs = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    for (const char* name : {"PF_MAIN", "PF", "soft"}) {
        tbLayerWriter::Layer layer;
        layer.name = name;
        layer.batches = {{1, red, 0, 0, uvs}};
        layer.roomsAcross = 1;
        layer.roomsDown = 1;
        layer.rooms = {std::vector<uint16>(4, 0x8001)};
        w.AddLayer(layer);
    }
    std::string error;
    const std::string path = folder.File("swap.ltb");
    EXPECT_TRUE(w.WriteFile(path, &error)) << error;
    return path;
}

TEST_F(gkLayerSwapTest, ASwapShowsTheAlternativeLayersWobbling) {
    tbGLTestContext gl{400, 240};
    tbLayerManager layers;
    ASSERT_TRUE(layers.Load(WriteLayers(gl.Folder()).c_str()));
    const int32 main = layers.GetLayerIndex("PF_MAIN");
    const int32 pf = layers.GetLayerIndex("PF");
    const int32 soft = layers.GetLayerIndex("soft");

    gkLayerSwap swap;
    swap.Apply(false, true, &layers);
    EXPECT_FALSE(layers.IsLayerVisible(main));
    EXPECT_TRUE(layers.IsLayerVisible(pf));
    EXPECT_TRUE(layers.IsLayerVisible(soft));
    EXPECT_EQ(layers.GetLayerFlag(main), 0);
    EXPECT_EQ(layers.GetLayerFlag(pf), 1);

    swap.Apply(true, true, &layers);
    EXPECT_TRUE(layers.IsLayerVisible(main));
    EXPECT_FALSE(layers.IsLayerVisible(pf));

    swap.Apply(true, false, &layers);
    EXPECT_TRUE(layers.IsLayerVisible(main));
    EXPECT_TRUE(layers.IsLayerVisible(pf)) << "without the wobble every layer follows the main ones";
    EXPECT_EQ(g_layerWobbleCallback, nullptr);
    EXPECT_TRUE(layers.IsRebuildRequested());

    g_sessionManager.SetFlag(gkLayerSwap::kPermanentWobbleFlag, true);
    swap.Update(0.1f, &layers);
    EXPECT_EQ(g_layerWobbleCallback, &LayerWobble) << "every layer wobbles";
    layers.Unload();
}

}  // namespace

}  // namespace gkLayerSwapTests
