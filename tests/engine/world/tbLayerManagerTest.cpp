// Layer files made by our writer, loaded on a real render device: read-back for a camera
// position, rebuild thresholds, the vertices of a build, tile queries, palettes, mode
// filters and the drawn frame.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/tbHash.h"
#include "core/tbHash.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbLayerWriter.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerAutoScroll.h"
#include "world/tbLayerAutoScrollManager.h"
#include "world/tbLayerBatch.h"
#include "world/tbLayerFormat.h"
#include "world/tbLayerManager.h"
#include "tbTestColours.h"

namespace tbLayerManagerTests {

namespace {

using namespace tbTestColours;
constexpr uint32 kW = 4, kH = 3;  // room size in tiles of 1 unit

struct Vertex {
    f32 x, y, z, u, v;
};

tbLayerWriter::Image Solid(uint32 colour, uint32 w = 2, uint32 h = 2) {
    tbLayerWriter::Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(w * h, colour);
    return image;
}

std::vector<uint16> Room(uint16 value) { return std::vector<uint16>(kW * kH, value); }

/// Two tile layers over 2 x 2 rooms of 4 x 3 tiles starting at the world origin, and a
/// palette-indexed background of one room.
tbLayerWriter TwoLayers(const char* secondName = "BG_SKY") {
    tbLayerWriter w(10, kW, kH);
    const uint32 red = w.AddImage(Solid(kRed));
    tbLayerWriter::Image palette = Solid(kRed, 4, 1);
    palette.pixels = {0xff000000u, kRed, 0xff00ff00u, 0xffff0000u};
    const uint32 pal = w.AddImage(palette);
    const uint32 pal2 = w.AddImage(Solid(0xffffffffu, 4, 1));
    tbLayerWriter::Image indexed = Solid(kRed);
    indexed.compress = true;
    indexed.palettes[0] = int32(pal);
    indexed.palettes[1] = int32(pal2);
    const uint32 sky = w.AddImage(indexed);
    // Tile numbers up to 0xFFF: the uv pair of number n is (n / 8192, 0) - ((n + 1) / 8192, 1).
    std::vector<f32> uvs;
    for (uint32 n = 0; n < 0x1000; ++n) {
        uvs.insert(uvs.end(), {f32(n) / 8192.0f, 0.0f, f32(n + 1) / 8192.0f, 1.0f});
    }
    const uint32 uvBase = w.AddUvs(uvs);

    tbLayerWriter::Layer pf;
    pf.name = "PF_MAIN";
    pf.batches = {{1, red, 0, 0, uvBase}, {0, sky, 0, 0, uvBase}};
    pf.roomsAcross = 2;
    pf.roomsDown = 2;
    std::vector<uint16> lower(kW * kH, 0);
    lower[0] = 0x1000;  // code 0xFFF of the first batch
    lower[1] = 0x1001;  // code 0 of the second batch
    lower[2] = 0x6001;  // code 0, mirrored both ways
    pf.rooms = {Room(0x8001), {}, lower, {}};
    pf.originX = 0.5f;
    pf.originY = -0.5f;
    w.AddLayer(pf);

    tbLayerWriter::Layer bg;
    bg.name = secondName;
    bg.depth = 10.0f;
    bg.parallaxX = 0.5f;
    bg.parallaxY = 0.5f;
    bg.cycleStart = 4.0f;  // the whole palette row: an empty cycle span
    bg.cycleSpeed = 1.0f;
    bg.batches = {{0, sky, 0, 0, uvBase}};
    bg.roomsAcross = 1;
    bg.roomsDown = 1;
    bg.rooms = {Room(0x0001)};
    bg.originX = 0.5f;
    bg.originY = -0.5f;
    w.AddLayer(bg);
    return w;
}

class tbLayerManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_gl.Device()->SetCroppedHeight(false);
        m_gl.Device()->SetGameResolution(400, 240);
        m_gl.Device()->Render(1.0f / 60.0f);
        std::string error;
        ASSERT_TRUE(TwoLayers().WriteFile(m_gl.Folder().File("level.ltb"), &error)) << error;
        tbRenderPass::SetGameCamera(&camera);
        tbRenderPass::ResetCameras();
    }
    void TearDown() override {
        layers.Unload();
        tbRenderPass::SetGameCamera(nullptr);
        tbRenderPass::ResetCameras();
    }
    void Look(f32 x, f32 y) {
        camera.SetPosition(tbVector3(x, y, 0.0f));
        camera.Update(0.0f);
    }
    const Vertex* Vertices(uint32 buffer) const {
        return static_cast<const Vertex*>(layers.GetDynamicBuffer(buffer)->GetData());
    }

    tbGLTestContext m_gl{800, 480};
    tbGameCamera camera;
    tbLayerManager layers;
};

TEST_F(tbLayerManagerTest, TwoLayerFileReadsBackForACameraPosition) {
    ASSERT_TRUE(layers.Load("level.ltb"));
    layers.SetCamera(&camera);
    ASSERT_EQ(2u, layers.GetLayerCount());
    EXPECT_EQ(0, layers.GetLayerIndex("PF_MAIN"));
    EXPECT_EQ(1, layers.GetLayerIndex("BG_SKY"));
    EXPECT_EQ(-1, layers.GetLayerIndex("NOPE"));
    EXPECT_FLOAT_EQ(1.0f, layers.GetTileSize());
    EXPECT_EQ(tbVector3(0.5f, 0.5f, 0.0f), layers.GetLayerParallax(1));
    EXPECT_EQ(tbTexture::kFormat_RGBA8888, layers.GetTexture(0)->GetFormat());
    EXPECT_EQ(tbTexture::kFormat_Index8, layers.GetTexture(3)->GetFormat()) << "unpacked and indexed";
    EXPECT_EQ(layers.GetTexture(1), layers.GetLayerDefaultPalette(1));

    Look(10.0f, -6.0f);
    layers.Update(1.0f / 60.0f);
    EXPECT_EQ(1u, layers.GetRebuildCount());
    // The background moves with half the camera.
    EXPECT_EQ(tbVector3(5.0f, -3.0f, 10.0f), layers.GetLayerPosition(1));
    EXPECT_EQ(tbVector3(0.0f, 0.0f, 0.0f), layers.GetLayerPosition(0));

    // 12 opaque tiles in the first room, three in the room below, one of them drawn by the
    // second batch; the background's single batch shares the first buffer after them.
    const tbLayerBatch* main = layers.GetLayerFirstBatch(0);
    const tbLayerBatch* second = layers.GetBatch(1);
    EXPECT_EQ(4 * 14, main->m_vertexCount);
    EXPECT_EQ(4, second->m_vertexCount);
    EXPECT_EQ(0, main->m_opaque) << "one tile without the opaque bit clears the flag";
    EXPECT_EQ(4 * 12, layers.GetBatch(2)->m_vertexCount);
    EXPECT_EQ(4 * 14, layers.GetBatch(2)->m_firstVertex);

    // The first tile: centre (0.5, -0.5), drawn 0.1 % larger, uv of code 0.
    const Vertex* v = Vertices(0);
    EXPECT_NEAR(0.5f - 0.5005f, v[0].x, 1e-5f);
    EXPECT_NEAR(-0.5f + 0.5005f, v[0].y, 1e-5f);
    EXPECT_FLOAT_EQ(0.0f, v[0].u);
    EXPECT_FLOAT_EQ(1.0f / 8192.0f, v[1].u);
    // The mirrored tile (room below, third cell) swaps its corners, not its uvs.
    const Vertex* flipped = v + 4 * 13;
    EXPECT_NEAR(2.5f + 0.5005f, flipped[0].x, 1e-5f);
    EXPECT_NEAR(-3.5f - 0.5005f, flipped[0].y, 1e-5f);
    EXPECT_FLOAT_EQ(0.0f, flipped[0].u);
}

TEST_F(tbLayerManagerTest, RebuildsOnlyPastTheThresholds) {
    ASSERT_TRUE(layers.Load("level.ltb"));
    layers.SetCamera(&camera);
    Look(0.0f, 0.0f);
    layers.Update(0.0f);
    ASSERT_EQ(1u, layers.GetRebuildCount());
    // Thresholds: 0.75 of a room across (3 units), 0.4 of a room down (1.2 units).
    struct Step {
        f32 x, y;
        uint32 rebuilds;
    };
    const Step steps[] = {{2.9f, 0.0f, 1}, {2.9f, 1.1f, 1}, {3.1f, 0.0f, 2}, {3.1f, 1.1f, 2}, {3.1f, 1.3f, 3}};
    for (const Step& s : steps) {
        Look(s.x, s.y);
        layers.Update(0.0f);
        EXPECT_EQ(s.rebuilds, layers.GetRebuildCount()) << s.x << ", " << s.y;
    }
    // A changed tile asks for a rebuild without any travel.
    EXPECT_EQ(0x8001, layers.SetTile(0, 1.5f, -0.5f, 0.0f, 0, true));
    layers.Update(0.0f);
    EXPECT_EQ(4u, layers.GetRebuildCount());
    layers.Update(0.0f);
    EXPECT_EQ(4u, layers.GetRebuildCount());
    // So does a layer offset moved farther than the thresholds.
    layers.SetLayerOffset(0, 5.0f, 0.0f, 0.0f);
    layers.Update(0.0f);
    EXPECT_EQ(5u, layers.GetRebuildCount());
}

TEST_F(tbLayerManagerTest, TileQueriesFloorAndDecodeLikeTheBuild) {
    ASSERT_TRUE(layers.Load("level.ltb"));
    layers.SetCamera(&camera);
    Look(0.0f, 0.0f);
    layers.Update(0.0f);
    struct Query {
        f32 x, y;
        uint16 value;
        const char* what;
    };
    const Query queries[] = {
        {0.5f, -0.5f, 0x8001, "first cell"},       {3.9f, -2.9f, 0x8001, "last cell of the first room"},
        {-0.6f, -0.5f, 0, "left of the layer"},    {0.5f, 0.9f, 0, "above the layer"},
        {4.5f, -0.5f, 0, "an empty room"},         {0.5f, -3.5f, 0x1000, "code 0xFFF of the first batch"},
        {1.5f, -3.5f, 0x1001, "the second batch"}, {3.5f, -3.5f, 0, "an empty cell"},
    };
    for (const Query& q : queries) {
        uint16 value = 0xFFFF;
        const tbTexture* texture = nullptr;
        const f32* uv = layers.GetTileAtPoint(0, q.x, q.y, 0.0f, &value, &texture);
        EXPECT_EQ(q.value, value) << q.what;
        EXPECT_EQ(q.value != 0, uv != nullptr) << q.what;
    }
    const tbTexture* texture = nullptr;
    const f32* uv = layers.GetTileAtPoint(0, 0.5f, -3.5f, 0.0f, nullptr, &texture);
    ASSERT_NE(nullptr, uv);
    EXPECT_FLOAT_EQ(f32(0xFFF) / 8192.0f, uv[0]) << "0x1000 is the first batch's last code, as built";
    EXPECT_EQ(layers.GetTexture(0), texture);
    layers.GetTileAtPoint(0, 1.5f, -3.5f, 0.0f, nullptr, &texture);
    EXPECT_EQ(layers.GetTexture(3), texture);
    EXPECT_EQ(0, layers.SetTile(0, -5.0f, 0.0f, 0.0f, 0x8001, false)) << "no room there";
}

TEST_F(tbLayerManagerTest, SettersReachEveryBatchAndPaletteSwapsRestore) {
    ASSERT_TRUE(layers.Load("level.ltb"));
    layers.SetLayerTint(0, 0x80ffffffu);
    EXPECT_EQ(0x80ffffffu, layers.GetBatch(0)->m_tint);
    EXPECT_EQ(0x80ffffffu, layers.GetBatch(1)->m_tint);
    EXPECT_EQ(0xffffffffu, layers.GetBatch(2)->m_tint);
    layers.SetLayerVisible(1, false);
    EXPECT_FALSE(layers.IsLayerVisible(1));
    EXPECT_EQ(0, layers.GetBatch(2)->m_visible);

    layers.SetLayerPaletteSwap(1, 1);
    EXPECT_EQ(layers.GetTexture(2), layers.GetLayerPalette(1));
    layers.GetBatch(2)->m_animFrame = 3;
    layers.SetLayerPaletteSwap(1, 0);
    EXPECT_EQ(layers.GetTexture(1), layers.GetLayerPalette(1));
    EXPECT_EQ(-1, layers.GetBatch(2)->m_animFrame);
}

TEST_F(tbLayerManagerTest, ModeFiltersDisableOtherHeroesLayers) {
    struct Case {
        const char* mode;
        bool secondEnabled;
    };
    const Case cases[] = {{"HERO_A", false}, {"HERO_B", true}, {"HERO_C", false}, {"HERO_Z", true}, {"", true}};
    std::string error;
    ASSERT_TRUE(TwoLayers("BG_HERO_B").WriteFile(m_gl.Folder().File("modes.ltb"), &error));
    for (const Case& c : cases) {
        tbLayerManager m;
        m.SetMode(c.mode);
        m.AddModeFilter("HERO_A");
        m.AddModeFilter("HERO_B");
        m.AddModeFilter("HERO_C");
        ASSERT_TRUE(m.Load("modes.ltb"));
        EXPECT_TRUE(m.IsLayerModeEnabled(0)) << c.mode;
        EXPECT_EQ(c.secondEnabled, m.IsLayerModeEnabled(1)) << c.mode;
        EXPECT_EQ(c.secondEnabled ? 1u : 0u, m.GetBatch(2)->m_modeEnabled) << c.mode;
    }
}

TEST_F(tbLayerManagerTest, RebuildFromKeepsTheEarlierLayersVertices) {
    ASSERT_TRUE(layers.Load("level.ltb"));
    layers.SetCamera(&camera);
    Look(0.0f, 0.0f);
    layers.Update(0.0f);
    layers.SwapLayerVertexOrder(0, 1);  // the background first, the play field last
    layers.RebuildAll();
    const int32 bgFirst = layers.GetBatch(2)->m_firstVertex;
    const int32 bgCount = layers.GetBatch(2)->m_vertexCount;
    Vertex kept;
    std::memcpy(&kept, Vertices(0) + bgFirst, sizeof(kept));
    layers.SetTile(0, 0.5f, -0.5f, 0.0f, 0, false);
    layers.RebuildFrom(1);
    EXPECT_EQ(bgFirst, layers.GetBatch(2)->m_firstVertex);
    EXPECT_EQ(bgCount, layers.GetBatch(2)->m_vertexCount);
    EXPECT_EQ(0, std::memcmp(&kept, Vertices(0) + bgFirst, sizeof(kept)));
    EXPECT_EQ(4 * 13, layers.GetBatch(0)->m_vertexCount);
    EXPECT_EQ(bgFirst + bgCount, layers.GetBatch(0)->m_firstVertex) << "built after the kept run";
}

TEST_F(tbLayerManagerTest, AFullWindowStopsAtTheBufferEnd) {
    // 20 x 20 tiles of 1 unit: the window around the camera holds about 8,000 tiles, more
    // than the first buffer's 7,680.
    tbLayerWriter w(10, 20, 20);
    const uint32 image = w.AddImage(Solid(kRed));
    const uint32 uvBase = w.AddUvs({0, 0, 1, 1});
    tbLayerWriter::Layer big;
    big.name = "PF_BIG";
    big.batches = {{1, image, 0, 0, uvBase}};
    big.roomsAcross = 6;
    big.roomsDown = 6;
    big.rooms.assign(36, std::vector<uint16>(400, 0x8001));
    w.AddLayer(big);
    std::string error;
    ASSERT_TRUE(w.WriteFile(m_gl.Folder().File("big.ltb"), &error));
    ASSERT_TRUE(layers.Load("big.ltb"));
    layers.SetCamera(&camera);
    Look(60.0f, -60.0f);
    tbLogCapture log;
    layers.Update(0.0f);
    EXPECT_EQ(tbLayerManager::kMaxVerts[0], layers.GetBatch(0)->m_vertexCount);
    EXPECT_GT(layers.GetDroppedQuads(), 0u);
    EXPECT_TRUE(log.Contains("did not fit"));
}

TEST_F(tbLayerManagerTest, DrawsTilesAndSurvivesAnEmptyPaletteSpan) {
    ASSERT_TRUE(layers.Load("level.ltb"));
    layers.SetCamera(&camera);
    layers.SetLayerVisible(1, true);
    Look(2.0f, -1.5f);
    for (int frame = 0; frame < 3; ++frame) {
        camera.Update(1.0f / 60.0f);
        layers.Update(1.0f);
        m_gl.Device()->Render(1.0f / 60.0f);
    }
    tbRenderTarget::Bind(tbRenderTarget::kTarget_Main);
    // 20 target pixels a unit around the camera. World (0.5, -0.3) has only the play field;
    // the background, half as fast, covers world (3, -2) too.
    EXPECT_EQ(kRed, tbGLTestContext::ReadPixel(400 - 30, 240 + 24));
    EXPECT_NE(0xff000000u, tbGLTestContext::ReadPixel(400 + 20, 240 - 10));
    EXPECT_GT(layers.GetBatch(2)->m_cycleTime, 0.0f);
    tbRenderTarget::Bind(0);
}

TEST_F(tbLayerManagerTest, ABatchFlaggedLayerIsBuiltWholeDrawsTheSameAndTheCameraNeverRebuildsIt) {
    ASSERT_TRUE(layers.Load("level.ltb"));
    layers.SetCamera(&camera);
    const auto draw = [&](f32 x, f32 y) {
        Look(x, y);
        for (int frame = 0; frame < 2; ++frame) {
            camera.Update(1.0f / 60.0f);
            layers.Update(1.0f / 60.0f);
            m_gl.Device()->Render(1.0f / 60.0f);
        }
        tbRenderTarget::Bind(tbRenderTarget::kTarget_Main);
        std::vector<uint32> picture;
        for (int32 py = 40; py < 480; py += 40)
            for (int32 px = 40; px < 800; px += 40) picture.push_back(tbGLTestContext::ReadPixel(px, py));
        tbRenderTarget::Bind(0);
        return picture;
    };
    const std::vector<uint32> plain = draw(2.0f, -1.5f);
    ASSERT_GT(std::count(plain.begin(), plain.end(), kRed), 0) << "the play field is in the picture";
    // Far off, the play field's rooms lie outside the build about the camera.
    draw(60.0f, -1.5f);
    EXPECT_EQ(0, layers.GetLayerFirstBatch(0)->m_vertexCount);

    EXPECT_FALSE(layers.GetLayerBatchFlag(0));
    for (int32 i = 0; i < int32(layers.GetLayerCount()); ++i) layers.SetLayerBatchFlag(i, true);
    EXPECT_TRUE(layers.GetLayerBatchFlag(0));
    draw(60.0f, -1.5f);
    EXPECT_EQ(4 * 14, layers.GetLayerFirstBatch(0)->m_vertexCount) << "every room of the layer, in one batch";
    EXPECT_EQ(4, layers.GetBatch(1)->m_vertexCount);
    const uint32 built = layers.GetRebuildCount();
    EXPECT_EQ(plain, draw(2.0f, -1.5f)) << "the whole layer draws the picture the camera's rooms drew";
    draw(-40.0f, 30.0f);
    EXPECT_EQ(built, layers.GetRebuildCount()) << "the camera's travel builds nothing again";

    // Lowered, the layer follows the camera again.
    layers.SetLayerBatchFlag(0, false);
    draw(60.0f, -1.5f);
    EXPECT_EQ(0, layers.GetLayerFirstBatch(0)->m_vertexCount);
    EXPECT_GT(layers.GetRebuildCount(), built);
}

TEST_F(tbLayerManagerTest, DamagedFilesAreRefused) {
    struct Damage {
        const char* what;
        void (*apply)(std::vector<uint8>& f);
        /// Damage done after the writing leaves the writer's check; a tool that wrote the file
        /// wrong signed what it wrote.
        bool afterWriting = false;
    };
    const Damage cases[] = {
        {"cut header", [](std::vector<uint8>& f) { f.resize(100); }},
        {"layer array past the end", [](std::vector<uint8>& f) { f[20] = 200; }},
        {"a tile naming a batch its layer lacks",
         [](std::vector<uint8>& f) {
             uint64 tiles;
             std::memcpy(&tiles, &f[84 + 4], 8);
             // The background's room starts after the padding tile and the two rooms of the
             // play field; its layer has one batch.
             f[tiles + 2 * 25] = 0x01;
             f[tiles + 2 * 25 + 1] = 0x10;
         }},
        {"a palette slot naming no image",
         [](std::vector<uint8>& f) {
             uint64 images;
             std::memcpy(&images, &f[52 + 4], 8);
             const uint32 nine = 9;
             std::memcpy(&f[images + 24], &nine, 4);
         }},
        {"a byte flipped", [](std::vector<uint8>& f) { f[f.size() / 2] ^= 0x80; }, true},
        {"zeroed", [](std::vector<uint8>& f) { std::fill(f.begin(), f.end(), 0); }, true},
    };
    for (const Damage& c : cases) {
        std::string error;
        std::vector<uint8> file = TwoLayers().Build(&error);
        c.apply(file);
        if (!c.afterWriting) tbLayerFormat::kMark.Sign(file.data(), uint32(file.size()));
        m_gl.Folder().WriteFile("bad.ltb", file);
        tbLogCapture log;
        tbLayerManager m;
        EXPECT_FALSE(m.Load("bad.ltb")) << c.what;
        EXPECT_FALSE(m.IsSetup()) << c.what;
        EXPECT_TRUE(log.Contains("\"bad.ltb\" is not a usable layer file: ")) << c.what << ": " << log.Text();
    }
    EXPECT_EQ(0, tbLayerFormat::GetCache().GetLiveCount());
}

/// A scroller placed by a spawn point with the given keys (plus a 40 x 24 rectangle).
struct Scroller {
    Scroller(tbEnv& env, std::vector<std::pair<const char*, const char*>> keys) {
        keys.push_back({"spawnExtentX", "12.5"});
        keys.push_back({"spawnExtentY", "7.5"});
        for (const auto& k : keys) props.push_back({tbHash::HashString(k.first), k.second});
        point.Init(&env, tbSpawnPointDef(1).Properties(props.data(), uint32(props.size())));
        actor = new tbLayerAutoScroll(&env, &point);
    }
    ~Scroller() { delete actor; }
    void Run(f32 seconds) {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += 0.1f) actor->Update(0.1f);
    }
    std::vector<tbProperty> props;
    tbSpawnPoint point;
    tbLayerAutoScroll* actor;
};

TEST_F(tbLayerManagerTest, AutoScrollWrapsOrStopsWithinTheSpawnRectangle) {
    ASSERT_TRUE(layers.Load("level.ltb"));
    tbLayerAutoScrollManager list;
    tbEnv env;
    env.SetLayerManager(&layers);
    {
        Scroller wrap(env, {{"LAYER", "PF_MAIN"}, {"XSPEED", "10"}});
        EXPECT_FLOAT_EQ(40.0f, wrap.actor->GetWrapWidth());
        EXPECT_EQ(wrap.actor, list.GetFirst());
        wrap.Run(4.5f);
        EXPECT_NEAR(5.0f, layers.GetLayerOffset(0).x, 1e-3f);
        wrap.actor->SetScrollEnabled(false, false);
        wrap.Run(1.0f);
        EXPECT_NEAR(5.0f, layers.GetLayerOffset(0).x, 1e-3f) << "frozen";
    }
    EXPECT_EQ(nullptr, list.GetFirst()) << "a destroyed scroller leaves the list";
    layers.SetLayerOffset(0, 0, 0, 0);
    {
        Scroller stop(env,
                      {{"LAYER", "PF_MAIN"}, {"XSPEED", "10"}, {"NOWRAP_X", ""}, {"YSPEED", "-10"}, {"NOWRAP_Y", ""}});
        stop.Run(4.5f);
        EXPECT_FLOAT_EQ(40.0f, layers.GetLayerOffset(0).x);
        EXPECT_FLOAT_EQ(-24.0f, layers.GetLayerOffset(0).y);
    }
    {
        // Half the parallax, half the speed.
        Scroller slow(env, {{"LAYER", "BG_SKY"}, {"XSPEED", "10"}});
        slow.Run(1.0f);
        EXPECT_NEAR(5.0f, layers.GetLayerOffset(1).x, 1e-3f);
    }
    layers.SetLayerOffset(1, 0, 0, 0);
    {
        // A start offset is divided by how much the layer moves with the camera.
        Scroller placed(env, {{"LAYER", "BG_SKY"}, {"XSPEED", "10"}, {"OFFSET", ""}, {"OFFSET_X", "2"}});
        EXPECT_FLOAT_EQ((2.0f - 40.0f) / 0.5f, layers.GetLayerOffset(1).x);
    }
}

}  // namespace

}  // namespace tbLayerManagerTests
