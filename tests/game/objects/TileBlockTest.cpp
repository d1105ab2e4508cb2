// The tile block: the quads it copies from its layer (empty cells left out, stored and spawn
// mirrors), the climbable category, and the bad levels it stands undrawn in.
#include <gtest/gtest.h>

#include <memory>

#include "BlockTestKit.h"
#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "objects/TileBlock.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"

namespace TileBlockTests {

namespace {

TEST(TileBlockTable, QuadsTurnWithTheirMirrorBits) {
    const f32 uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const struct {
        uint32 code;
        bool mirrored;
        f32 firstX, firstY;  // the top-left vertex's place around a centre at 0
    } cases[] = {{0, false, -0.8f, 0.8f},
                 {TileBlock::kFlipX, false, 0.8f, 0.8f},
                 {TileBlock::kFlipY, false, -0.8f, -0.8f},
                 {0, true, 0.8f, 0.8f},
                 {TileBlock::kFlipX, true, -0.8f, 0.8f}};
    for (const auto& c : cases) {
        TileBlock::Vertex q[4];
        TileBlock::WriteQuad(q, tbVector3(), uv, c.code, c.mirrored);
        EXPECT_FLOAT_EQ(q[0].x, c.firstX) << c.code << " " << c.mirrored;
        EXPECT_FLOAT_EQ(q[0].y, c.firstY) << c.code << " " << c.mirrored;
        EXPECT_FLOAT_EQ(q[0].u, 0.0f);
        EXPECT_FLOAT_EQ(q[3].u, 1.0f);
    }
}

class TileBlockTest : public ::testing::Test {
protected:
    void SetUp() override { m_screen = std::make_unique<ObjectTestScreen>(0, BlockTestKit::Layers()); }
    void TearDown() override { m_screen.reset(); }
    /// A 3 x 2 tile block whose lower-left tile is the cell (column, row).
    TileBlock* Make(const ObjectTestScreen::Properties& keys, int32 column, int32 row, bool mirrored = false) {
        const tbVector3 lowerLeft = BlockTestKit::TileCentre(column, row);
        const tbVector3 centre(lowerLeft.x + 1.6f, lowerLeft.y + 0.8f, 0.0f);
        return m_screen->Spawn<TileBlock>(keys, centre, tbVector3(mirrored ? -48.0f : 48.0f, 32.0f, 0.0f));
    }
    void Put(int32 column, int32 row, uint16 word) {
        BlockTestKit::PutTile(*m_screen, "PF", BlockTestKit::TileCentre(column, row), word);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(TileBlockTest, ItCopiesTheTilesItCoversLeavingEmptyCellsOut) {
    // Rows count down the room: the block's lower row is row 8, its upper row 7.
    for (int32 c = 4; c < 7; ++c) {
        Put(c, 8, BlockTestKit::kTile);
        if (c != 6) Put(c, 7, c == 5 ? uint16(BlockTestKit::kTile + TileBlock::kFlipX) : BlockTestKit::kTile);
    }
    TileBlock* block = Make({}, 4, 8);
    EXPECT_EQ(block->GetQuadCount(), 5);
    EXPECT_TRUE(block->IsDrawn());
    ASSERT_NE(block->GetBody(), nullptr);
    EXPECT_EQ(block->GetBody()->GetCategoryBits(), TileBlock::kCategory);
    // The stored mirror: one quad starts from its right edge.
    int32 flipped = 0;
    for (int32 q = 0; q < block->GetQuadCount(); ++q) {
        const auto& v = block->GetVertices()[size_t(q * 4)];
        if (v.x > block->GetVertices()[size_t(q * 4 + 1)].x) ++flipped;
    }
    EXPECT_EQ(flipped, 1);

    // A mirrored spawn mirrors every quad once more, the stored one back.
    TileBlock* mirrored = Make({{"noclimb", "1"}}, 4, 8, true);
    EXPECT_EQ(mirrored->GetQuadCount(), 5);
    EXPECT_EQ(mirrored->GetBody()->GetCategoryBits(), TileBlock::kNoClimbCategory);
    flipped = 0;
    for (int32 q = 0; q < mirrored->GetQuadCount(); ++q) {
        if (mirrored->GetVertices()[size_t(q * 4)].x > mirrored->GetVertices()[size_t(q * 4 + 1)].x) ++flipped;
    }
    EXPECT_EQ(flipped, 4);
}

TEST_F(TileBlockTest, ABlockOverNothingOrAnUnknownLayerStandsUndrawn) {
    tbLogCapture log;
    TileBlock* empty = Make({}, 10, 8);
    EXPECT_EQ(empty->GetQuadCount(), 0);
    EXPECT_FALSE(empty->IsDrawn());
    EXPECT_NE(empty->GetBody(), nullptr) << "still solid";
    EXPECT_TRUE(log.Contains("no tile in the block's rectangle"));
    TileBlock* unknown = Make({{"LAYER", "NO_SUCH"}}, 4, 8);
    EXPECT_FALSE(unknown->IsDrawn());
    EXPECT_TRUE(log.Contains("no tile layer \"NO_SUCH\""));
    m_screen->Frame();
}

}  // namespace

}  // namespace TileBlockTests
