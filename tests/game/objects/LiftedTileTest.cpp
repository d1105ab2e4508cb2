// A tile lifted out of its layer: the square it is drawn with, mirrored as the layer drew it;
// the word its spawn point keeps so that a rebuilt object puts the tile back first; and the
// layers a level lacks or that hold no tiles.
#include <gtest/gtest.h>

#include <memory>

#include "BlockTestKit.h"
#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "objects/LiftedTile.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"

namespace LiftedTileTests {

namespace {

using BlockTestKit::TileCentre;

class LiftedTileTest : public ::testing::Test {
protected:
    void SetUp() override { m_screen = std::make_unique<ObjectTestScreen>(0, BlockTestKit::Layers()); }
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(LiftedTileTest, TheSquareIsMirroredAsTheLayerDrewTheTile) {
    // The layer's tile shows the whole picture: left 0, top 0, right 1, bottom 1.
    const struct {
        uint16 word;
        f32 sx, sy;
    } cases[] = {{BlockTestKit::kTile, 1, 1},
                 {BlockTestKit::kTileMirrorX, -1, 1},
                 {BlockTestKit::kTileMirrorY, 1, -1},
                 {0xE001, -1, -1}};
    const tbVector3 at = TileCentre(12, 7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        BlockTestKit::PutTile(*m_screen, "PF", at, c.word);
        LiftedTile tile;
        ASSERT_TRUE(tile.SetLayer(&m_screen->Env(), nullptr, "test"));
        ASSERT_TRUE(tile.Lift(nullptr, at, false));
        EXPECT_EQ(BlockTestKit::TileAt(*m_screen, "PF", at), 0) << "the cell is emptied";
        tile.BuildQuad(0.8f);
        const LiftedTile::Vertex* v = tile.GetVertices();
        const LiftedTile::Vertex expected[4] = {{-0.8f * c.sx, 0.8f * c.sy, 0, 0, 0},
                                                {0.8f * c.sx, 0.8f * c.sy, 0, 1, 0},
                                                {-0.8f * c.sx, -0.8f * c.sy, 0, 0, 1},
                                                {0.8f * c.sx, -0.8f * c.sy, 0, 1, 1}};
        for (int32 i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(v[i].x, expected[i].x) << i;
            EXPECT_FLOAT_EQ(v[i].y, expected[i].y) << i;
            EXPECT_FLOAT_EQ(v[i].z, 0.0f) << i;
            EXPECT_FLOAT_EQ(v[i].u, expected[i].u) << i;
            EXPECT_FLOAT_EQ(v[i].v, expected[i].v) << i;
        }
        EXPECT_NE(tile.GetMesh().m_vertexBuffer, nullptr);
        EXPECT_NE(tile.GetMesh().m_texture, nullptr);
    }
}

TEST_F(LiftedTileTest, ARebuiltObjectPutsItsTileBackBeforeLiftingItAgain) {
    const tbVector3 at = TileCentre(3, 3);
    BlockTestKit::PutTile(*m_screen, "PF", at, BlockTestKit::kTileMirrorX);
    tbSpawnPoint* point = m_screen->MakePoint({});
    {
        LiftedTile first;
        ASSERT_TRUE(first.SetLayer(&m_screen->Env(), "PF", "test"));
        first.Restore(point, at, false, false);
        ASSERT_TRUE(first.Lift(point, at, false));
    }
    EXPECT_EQ(point->GetKeptValue(LiftedTile::kKeptWord), f32(BlockTestKit::kTileMirrorX));
    EXPECT_EQ(BlockTestKit::TileAt(*m_screen, "PF", at), 0) << "the object's end leaves the tile out";

    // The next object of the point finds the word, puts it back and lifts the same tile.
    LiftedTile second;
    ASSERT_TRUE(second.SetLayer(&m_screen->Env(), "PF", "test"));
    second.Restore(point, at, false, false);
    EXPECT_EQ(BlockTestKit::TileAt(*m_screen, "PF", at), BlockTestKit::kTileMirrorX);
    ASSERT_TRUE(second.Lift(point, at, false));
    EXPECT_EQ(second.GetWord(), BlockTestKit::kTileMirrorX);
    EXPECT_TRUE(second.IsFlippedX());
    EXPECT_EQ(BlockTestKit::TileAt(*m_screen, "PF", at), 0);

    // A kept layer index the level does not have is not used: the tile goes back into the
    // object's own layer.
    point->SetKeptValue(LiftedTile::kKeptLayer, 99.0f);
    LiftedTile third;
    ASSERT_TRUE(third.SetLayer(&m_screen->Env(), "PF", "test"));
    third.Restore(point, at, true, true);
    EXPECT_EQ(BlockTestKit::TileAt(*m_screen, "PF", at), BlockTestKit::kTileMirrorX);
    EXPECT_EQ(point->GetKeptValue(LiftedTile::kKeptWord), 0.0f) << "forgotten once restored";
}

TEST_F(LiftedTileTest, AnEmptyCellAndAMissingLayerLiftNothing) {
    LiftedTile tile;
    ASSERT_TRUE(tile.SetLayer(&m_screen->Env(), "PF", "test"));
    EXPECT_FALSE(tile.Lift(nullptr, TileCentre(5, 5), false));

    tbLogCapture log;
    LiftedTile missing;
    EXPECT_FALSE(missing.SetLayer(&m_screen->Env(), "PF_NOWHERE", "BreakBlock"));
    EXPECT_TRUE(log.Contains("BreakBlock: no tile layer \"PF_NOWHERE\""));
    EXPECT_FALSE(missing.Lift(nullptr, TileCentre(12, 7), false));
    EXPECT_EQ(missing.GetLayers(), nullptr);
    LiftedTile noLayers;
    EXPECT_FALSE(noLayers.SetLayer(nullptr, "PF", "test"));
}

}  // namespace

}  // namespace LiftedTileTests
