// Layer batches that play an animated texture sequence: a layer file from our writer whose tile
// batch shows its frames in turn on its palette's cycle clock, read back from the main target.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/tbBackdropBase.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "tbGLTestContext.h"
#include "tbLayerWriter.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerBatch.h"
#include "world/tbLayerManager.h"
#include "world/tbLayerOcclusion.h"
#include "tbTestColours.h"

namespace tbLayerBatchTests {

namespace {

using namespace tbTestColours;
constexpr uint32 kW = 4, kH = 3;  // room size in tiles of 1 unit

tbLayerWriter::Image Solid(uint32 colour, uint32 w = 2, uint32 h = 2) {
    tbLayerWriter::Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(w * h, colour);
    return image;
}

/// One room of opaque tiles of an indexed image whose palette is a four-colour cycle strip and
/// whose sequence is `frames` direct-colour images (red, green, then blue); the layer's cycle
/// runs at one palette span a second, so each of the span's four steps lasts 0.25 s.
tbLayerWriter AnimatedLayer(uint32 frames, bool indexedFrame = false) {
    tbLayerWriter w(10, kW, kH);
    tbLayerWriter::Image strip = Solid(0, 4, 1);
    strip.pixels = {0xff000000u, 0xff404040u, 0xff808080u, 0xffc0c0c0u};
    strip.cycleLength = 4.0f;
    const uint32 palette = w.AddImage(strip);
    tbLayerWriter::Image tiles = Solid(0x01010101u);
    tiles.palettes[0] = int32(palette);
    tiles.sequenceFrames = frames;
    const uint32 base = w.AddImage(tiles);
    const uint32 colours[] = {kRed, kGreen, kBlue};
    for (uint32 f = 0; f < frames && f < 3; ++f) {
        tbLayerWriter::Image frame = Solid(colours[f]);
        if (indexedFrame && f == 1) frame.palettes[0] = int32(palette);
        w.AddImage(frame);
    }
    const uint32 uvBase = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});

    tbLayerWriter::Layer layer;
    layer.name = "PF_ANIM";
    layer.batches = {{1, base, 0, 0, uvBase}};
    layer.roomsAcross = 1;
    layer.roomsDown = 1;
    layer.rooms = {std::vector<uint16>(kW * kH, 0x8001)};
    layer.originX = 0.5f;
    layer.originY = -0.5f;
    layer.cycleSpeed = 1.0f;
    layer.cycleStart = 0.0f;
    w.AddLayer(layer);
    return w;
}

class tbLayerBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backdrop base would paint the layers these cases weigh on the CPU instead.
        tbBackdropBase::SetEnabled(false);
        m_gl.Device()->SetCroppedHeight(false);
        m_gl.Device()->SetGameResolution(400, 240);
        tbRenderPass::SetGameCamera(&m_camera);
        tbRenderPass::ResetCameras();
    }
    void TearDown() override {
        tbBackdropBase::SetEnabled(true);
        m_layers.Unload();
        tbRenderPass::SetGameCamera(nullptr);
        tbRenderPass::ResetCameras();
    }
    bool Load(const tbLayerWriter& writer) {
        std::string error;
        EXPECT_TRUE(writer.WriteFile(m_gl.Folder().File("anim.ltb"), &error)) << error;
        if (!m_layers.Load("anim.ltb")) return false;
        m_layers.SetCamera(&m_camera);
        m_camera.SetPosition(tbVector3(2.0f, -1.5f, 0.0f));  // the room's centre
        m_camera.Update(0.0f);
        return true;
    }
    /// One frame of dt, drawn; the colour at the room's centre.
    uint32 Frame(f32 dt) {
        m_camera.Update(dt);
        m_layers.Update(dt);
        tbRenderTarget::Bind(tbRenderTarget::kTarget_Main);
        glClearColor(0, 0, 0, 1);
        glClearStencil(0);
        glClearDepthf(1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        tbRenderPass::RenderPass(&passWorld);
        uint32 w = 0, h = 0;
        tbRenderTarget::GetTargetSize(0, &w, &h);
        const uint32 colour = tbGLTestContext::ReadPixel(int32(w / 2), int32(h / 2));
        tbRenderTarget::Bind(0);
        return colour;
    }

    /// One frame of dt drawn with or without leaving out the quads that cannot show; the whole
    /// main target, and the quads skipped.
    std::vector<uint32> WholeFrame(bool cut, uint64* skipped) {
        tbLayerOcclusion::SetEnabled(cut);
        tbLayerOcclusion::ResetSkipped();
        m_camera.Update(0.0f);
        m_layers.Update(0.0f);
        m_gl.Device()->Render(0.0f);
        tbLayerOcclusion::SetEnabled(true);
        *skipped = tbLayerOcclusion::GetSkippedQuads();
        tbRenderTarget::Bind(tbRenderTarget::kTarget_Main);
        uint32 w = 0, h = 0;
        tbRenderTarget::GetTargetSize(0, &w, &h);
        std::vector<uint32> pixels = tbGLTestContext::ReadPixels(0, 0, int32(w), int32(h));
        tbRenderTarget::Bind(0);
        return pixels;
    }

    tbGLTestContext m_gl{800, 480};
    tbGameCamera m_camera;
    tbLayerManager m_layers;
};

}  // namespace

TEST_F(tbLayerBatchTest, TheTileBatchShowsItsSecondFrameAfterTheFrameTime) {
    ASSERT_TRUE(Load(AnimatedLayer(2)));
    const tbLayerBatch* batch = m_layers.GetLayerFirstBatch(0);
    ASSERT_EQ(batch->m_sequenceCount, 2u);
    // Frame by frame at 60 a second: red for the first quarter second, then green, then red
    // again; the tile queries answer with the texture that draws the tile now.
    const struct {
        int32 frames;
        uint32 colour;
    } steps[] = {{1, kRed}, {13, kRed}, {16, kGreen}, {29, kGreen}, {31, kRed}, {46, kGreen}};
    int32 frame = 0;
    for (const auto& step : steps) {
        uint32 colour = 0;
        while (frame < step.frames) {
            colour = Frame(1.0f / 60.0f);
            ++frame;
        }
        EXPECT_EQ(colour, step.colour) << "frame " << step.frames;
        const tbTexture* texture = nullptr;
        uint16 value = 0;
        ASSERT_NE(m_layers.GetTileAtPoint(0, 1.0f, -1.0f, 0.0f, &value, &texture), nullptr);
        EXPECT_EQ(texture, batch->GetCurrentTexture());
        EXPECT_EQ(texture, m_layers.GetTexture(step.colour == kRed ? 2 : 3)) << "frame " << step.frames;
    }

    // An animation frame the game sets holds the sequence there; palette swap 0 lets it run again.
    m_layers.GetLayerFirstBatch(0)->m_animFrame = 1;
    EXPECT_EQ(Frame(0.25f), kGreen);
    EXPECT_EQ(Frame(0.25f), kGreen);
    m_layers.SetLayerPaletteSwap(0, 0);
    EXPECT_EQ(batch->m_animFrame, -1);
    EXPECT_NE(Frame(0.25f), Frame(0.25f));
}

TEST_F(tbLayerBatchTest, ImagesWithoutASequenceOrWithABadOneDrawTheirOwnTexture) {
    const struct {
        const char* what;
        tbLayerWriter writer;
        const char* log;
    } cases[] = {
        {"no sequence", AnimatedLayer(0), nullptr},
        {"frames past the last image", AnimatedLayer(5), "animated sequence of 5 frames"},
        {"an indexed frame", AnimatedLayer(2, true), "animated sequence of 2 frames"},
    };
    for (const auto& c : cases) {
        tbLogCapture log;
        ASSERT_TRUE(Load(c.writer)) << c.what;
        const tbLayerBatch* batch = m_layers.GetLayerFirstBatch(0);
        EXPECT_EQ(batch->m_sequence, nullptr) << c.what;
        EXPECT_EQ(batch->GetCurrentTexture(), m_layers.GetTexture(1)) << c.what;
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log)) << c.what << ": " << log.Text();
        }
        // Drawn with its palette, which cycles: not a frame's colour.
        const uint32 colour = Frame(1.0f / 60.0f);
        EXPECT_NE(colour, kRed) << c.what;
        EXPECT_NE(colour, kGreen) << c.what;
        m_layers.Unload();
    }
}

/// A room of tiles of a 4 x 2 image, its left half clear and its right half green: a clear
/// row, a green one, a clear one. `front` adds an opaque red layer over the room at
/// `frontDepth` (nearer than the tiles below 0).
tbLayerWriter ClearAndGreenTiles(bool front, f32 frontDepth) {
    tbLayerWriter w(10, kW, kH);
    tbLayerWriter::Image image = Solid(0, 4, 2);
    for (uint32 y = 0; y < 2; ++y) {
        for (uint32 x = 2; x < 4; ++x) image.pixels[y * 4 + x] = kGreen;
    }
    const uint32 tiles = w.AddImage(image);
    const uint32 red = w.AddImage(Solid(kRed));
    const uint32 uvBase = w.AddUvs({0.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 1.0f, 1.0f});
    const uint32 redUvs = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    if (front) {
        tbLayerWriter::Layer layer;
        layer.name = "PF_FRONT";
        layer.depth = frontDepth;
        layer.batches = {{2, red, 0, 0, redUvs}};
        layer.roomsAcross = 1;
        layer.roomsDown = 1;
        layer.rooms = {std::vector<uint16>(kW * kH, 0x8001)};
        layer.originX = 0.5f;
        layer.originY = -0.5f;
        w.AddLayer(layer);
    }
    tbLayerWriter::Layer layer;
    layer.name = "BG_TILES";
    layer.batches = {{1, tiles, 0, 0, uvBase}};
    layer.roomsAcross = 1;
    layer.roomsDown = 1;
    std::vector<uint16> room(kW * kH);
    for (uint32 i = 0; i < kW * kH; ++i) room[i] = i / kW == 1 ? 0x0002 : 0x0001;
    layer.rooms = {room};
    layer.originX = 0.5f;
    layer.originY = -0.5f;
    w.AddLayer(layer);
    return w;
}

TEST_F(tbLayerBatchTest, QuadsThatCannotShowAreLeftOutAndTheFrameStaysTheSame) {
    const struct {
        const char* what;
        bool front;
        f32 frontDepth;
        uint32 addColour;
        uint64 leftOut;
    } cases[] = {
        // The clear rows, before and after the green one in the draw (a short run of quads that
        // cannot show between two that do is drawn through).
        {"wholly clear tiles", false, 0.0f, 0u, 2u * kW},
        // An added colour with alpha of its own shows the clear texels: nothing is skipped.
        {"clear tiles under an added colour", false, 0.0f, 0x40000040u, 0u},
        // An added colour without alpha keeps them clear.
        {"clear tiles under an added colour without alpha", false, 0.0f, 0x00000040u, 2u * kW},
        // Behind the opaque layer the green row is hidden too.
        {"tiles behind an opaque layer", true, -5.0f, 0u, kW * kH},
        // The same layer farther than the tiles hides nothing of them.
        {"tiles in front of an opaque layer", true, 5.0f, 0u, 2u * kW},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Load(ClearAndGreenTiles(c.front, c.frontDepth))) << c.what;
        const int32 tiles = m_layers.GetLayerIndex("BG_TILES");
        m_layers.SetLayerAddColor(tiles, c.addColour);
        uint64 skipped = 0;
        const std::vector<uint32> whole = WholeFrame(false, &skipped);
        EXPECT_EQ(0u, skipped) << c.what;
        const std::vector<uint32> cut = WholeFrame(true, &skipped);
        EXPECT_EQ(c.leftOut, skipped) << c.what;
        EXPECT_TRUE(whole == cut) << c.what;
        // The green row shows (with the added colour) unless the red layer is in front of it.
        bool green = false;
        for (uint32 p : whole) green = green || (p & 0xffff00u) == (kGreen & 0xffff00u);
        EXPECT_EQ(!c.front || c.frontDepth > 0.0f, green) << c.what;
        m_layers.Unload();
    }
}

}  // namespace tbLayerBatchTests
