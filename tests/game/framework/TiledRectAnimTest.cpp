// The tiled frame over the sample tile art on a real device: which piece, turned how, lands in
// every cell of each style; the row and column reveals step by step; what a frame draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MenuTestScope.h"
#include "framework/TiledRectAnim.h"
#include "framework/TiledRectStyles.h"
#include "render/tbRenderPass.h"
#include "render/tbVertexBuffer.h"
#include "tbLogCapture.h"
#include "tbSampleMenus.h"

namespace TiledRectAnimTests {

namespace {

class TiledRectAnimTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }
    MenuTestScope m_scope;
};

const f32* TileVertices(const TiledRectAnim& frame, int32 tile) {
    return static_cast<const f32*>(frame.GetVertexBuffer()->GetData()) + tile * 20;
}

/// "piece/turn" of a cell: the piece whose texels the tile shows, and the quarter turn that
/// took the piece's first vertex (its top-left) to the corner of the cell where it lies.
std::string Cell(const TiledRectAnim& frame, int32 column, int32 row) {
    const f32* v = TileVertices(frame, frame.GetTileIndex(column, row));
    if (v[2] != 0.0f) return "hidden";
    std::string piece = "?";
    for (const std::string& name : tbSampleMenus::PieceNames(frame.GetBundlePath())) {
        const f32* s = frame.GetPieceVertices(name.c_str(), 0);
        if (s && s[3] == v[3] && s[4] == v[4] && s[18] == v[18] && s[19] == v[19]) piece = name;
    }
    const tbVector3 anchor = frame.GetTileOffset(column, row);
    const bool right = v[0] - anchor.x > 0.8f, bottom = v[1] - anchor.y < -0.8f;
    const int32 turn = !right && !bottom ? 0 : (right && !bottom ? 2 : (right ? 3 : 1));
    return piece + "/" + std::to_string(turn);
}

std::vector<std::string> Grid(const TiledRectAnim& frame) {
    std::vector<std::string> out;
    for (int32 r = 0; r < frame.GetHeight(); ++r) {
        std::string line;
        for (int32 c = 0; c < frame.GetWidth(); ++c) line += (c ? " " : "") + Cell(frame, c, r);
        out.push_back(line);
    }
    return out;
}

/// Per row: its y offset in tiles, or "-" for a hidden row (read from the first column).
std::vector<std::string> Rows(const TiledRectAnim& frame) {
    std::vector<std::string> out;
    for (int32 r = 0; r < frame.GetHeight(); ++r) {
        const int32 tile = frame.GetTileIndex(0, r);
        if (TileVertices(frame, tile)[2] != 0.0f) {
            out.push_back("-");
            continue;
        }
        const f32 moved = frame.GetTileDisplacement(tile).y / TiledRectAnim::kTileSize;
        out.push_back(std::to_string(int32(std::lround(moved))));
    }
    return out;
}

/// Per column: its x offset in tiles, or -99 for a hidden column (read from the first row).
std::vector<int32> Columns(const TiledRectAnim& frame) {
    std::vector<int32> out;
    for (int32 c = 0; c < frame.GetWidth(); ++c) {
        const int32 tile = frame.GetTileIndex(c, 0);
        if (TileVertices(frame, tile)[2] != 0.0f) {
            out.push_back(-99);
            continue;
        }
        out.push_back(int32(std::lround(frame.GetTileDisplacement(tile).x / TiledRectAnim::kTileSize)));
    }
    return out;
}

}  // namespace

TEST_F(TiledRectAnimTest, EveryStyleTakesItsPiecesAndTurnsTheDefaults) {
    const struct {
        int32 type, width, height;
        std::vector<std::string> grid;
    } cases[] = {
        {2,
         3,
         3,
         {"cornerOut/0 barThin/0 cornerOut/2", "barThin/1 black/0 barThin/2", "cornerOut/1 barThin/3 cornerOut/3"}},
        {3,
         3,
         3,
         {"cornerIn/0 barNorth/0 cornerIn/2", "barWest/0 black/0 barEast/0", "cornerIn/1 barSouth/0 cornerIn/3"}},
        {4, 3, 2, {"cornerThin/0 barThin/0 cornerThin/2", "cornerThin/1 barThin/3 cornerThin/3"}},
        {14, 3, 2, {"cornerThin/0 barThin/0 cornerThin/2", "cornerThin/1 barThin/3 cornerThin/3"}},
        {5, 2, 2, {"cornerOut/0 cornerThin/2", "cornerThin/1 cornerThin/3"}},
        {6, 2, 2, {"cornerThin/0 cornerOutL/0", "cornerThin/1 cornerThin/3"}},
        {7, 2, 2, {"cornerOut/0 cornerOut/2", "cornerThin2/0 cornerOut/3"}},
        {8,
         3,
         3,
         {"cornerOut/0 barSouth/0 cornerOut/2", "barSouth/1 black/0 barSouth/2", "cornerOut/1 barNorth/0 cornerOut/3"}},
        {9, 3, 2, {"cornerShortUL/0 barThin/0 cornerShortUR/0", "black/0 barThin/3 fenmok/0"}},
        {10,
         3,
         3,
         {"cornerIn/0 barSouth/0 cornerIn/2", "barWest/0 black/0 barEast/0", "cornerIn/1 barNorth/0 cornerIn/3"}},
        {11, 2, 2, {"cornerThinRounded/0 cornerThinRounded/2", "cornerThinRounded/1 cornerThinRounded/3"}},
        {12, 3, 2, {"tileBarHLeft/0 tileBarHCenter/0 tileBarHRight/0", "black/0 tileBarHCenter/3 fenmok/0"}},
        {13,
         3,
         3,
         {"tileBarHLeft/0 tileBarHCenter/0 tileBarHRight/0", "hidden hidden hidden",
          "black/0 tileBarHCenter/3 fenmok/0"}},
        {0, 3, 2, {"corner/0 bar/0 corner/2", "corner/1 bar/3 corner/3"}},
        {77, 2, 1, {"corner/1 corner/3"}},
        // One column: the later writes win (top-right corner, left bar, bottom-left corner).
        {2, 1, 3, {"cornerOut/2", "barThin/1", "cornerOut/1"}},
    };
    for (const auto& c : cases) {
        TiledRectAnim frame(c.type);
        frame.SetSize(c.width, c.height, true);
        EXPECT_EQ(Grid(frame), c.grid) << "type " << c.type << " " << c.width << "x" << c.height;
        EXPECT_STREQ(frame.GetBundlePath(), FindTiledRectStyle(c.type).bundle);
    }

    // A single column with column pieces uses them, unturned.
    TiledRectAnim column(2);
    column.SetSize(1, 3, false);
    column.m_columnPieces[TiledRectAnim::kColumn_Top] = "barNorth";
    column.m_columnPieces[TiledRectAnim::kColumn_Side] = "barWest";
    column.m_columnPieces[TiledRectAnim::kColumn_Bottom] = "barSouth";
    column.BuildTiles();
    EXPECT_EQ(Grid(column), (std::vector<std::string>{"barNorth/0", "barWest/0", "barSouth/0"}));
}

TEST_F(TiledRectAnimTest, PlacementScalesHalfRowsAndTheCentre) {
    TiledRectAnim frame(2, true);
    frame.m_scale = 0.5f;
    frame.m_yScale = 2.0f;
    frame.SetSize(5, 3, true);
    EXPECT_FLOAT_EQ(frame.GetTileOffset(2, 1).x, 2 * 1.6f * 0.5f);
    EXPECT_FLOAT_EQ(frame.GetTileOffset(2, 1).y, -1 * 1.6f * 0.5f * 0.5f * 2.0f);
    frame.m_halfRowStart = 2;
    EXPECT_FLOAT_EQ(frame.GetTileOffset(0, 2).y, -1.5f * 1.6f * 0.5f * 0.5f * 2.0f);
    // Odd sizes: the centre offset truncates, so an odd height sits half a tile low.
    EXPECT_FLOAT_EQ(frame.GetCenterOffset().x, -0.8f * 5);
    EXPECT_FLOAT_EQ(frame.GetCenterOffset().y, 1.6f);
    frame.SetCenteredPosition(1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(frame.GetPosition().x, 1.0f - 4.0f);
    EXPECT_FLOAT_EQ(frame.GetPosition().y, 2.0f + 1.6f);
}

TEST_F(TiledRectAnimTest, RowsGrowFromTheMiddleWhileTheEdgeRowsSlideOut) {
    struct Step {
        std::vector<std::string> rows;
        bool full;
    };
    const struct {
        int32 height;
        std::vector<Step> steps;  // after the start (0 rows), then after each one-row step
    } cases[] = {
        {5,
         {{{"-2", "-", "0", "-", "2"}, false},
          {{"-1", "-", "0", "-", "1"}, false},
          {{"-1", "0", "0", "0", "1"}, true},
          {{"0", "0", "0", "0", "0"}, true},
          {{"0", "0", "0", "0", "0"}, true},
          {{"0", "0", "0", "0", "0"}, true}}},
        {4,
         {{{"-1", "-", "0", "1"}, false},
          {{"-1", "-", "0", "1"}, false},
          {{"0", "0", "0", "0"}, true},
          {{"0", "0", "0", "0"}, true},
          {{"0", "0", "0", "0"}, true}}},
    };
    for (const auto& c : cases) {
        TiledRectAnim frame(2);
        frame.m_useTileOffsets = true;
        frame.SetSize(3, c.height, true);
        frame.m_stepInterval = 0.1f;
        frame.StartGrowRows();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            if (i > 0) frame.Update(0.1f);
            EXPECT_EQ(Rows(frame), c.steps[i].rows) << "height " << c.height << " step " << i;
            EXPECT_EQ(frame.m_rowsShown, int32(i));
            EXPECT_EQ(frame.m_fullyRevealed, c.steps[i].full) << i;
            EXPECT_EQ(frame.IsAnimating(), int32(i) < c.height);
        }
    }
}

TEST_F(TiledRectAnimTest, AHiddenRowStaysHiddenThroughTheRevealAndRebuildsUntilShown) {
    for (const bool columns : {false, true}) {
        SCOPED_TRACE(columns ? "columns" : "rows");
        TiledRectAnim frame(2);
        frame.m_useTileOffsets = true;
        frame.SetSize(4, 5, true);
        frame.SetRowVisible(1, false);
        frame.m_stepInterval = 0.1f;
        if (columns) {
            frame.StartGrowColumns();
        } else {
            frame.StartGrowRows();
        }
        for (int32 i = 0; i < 6; ++i) {
            EXPECT_EQ(Rows(frame)[1], "-") << "step " << i;
            frame.Update(0.1f);
        }
        EXPECT_FALSE(frame.IsAnimating());
        EXPECT_TRUE(frame.m_fullyRevealed) << "a row its owner hid does not hold the frame closed";
        frame.BuildTiles();
        EXPECT_EQ(Rows(frame)[1], "-");
        frame.SetRowVisible(1, true);
        frame.ApplyReveal();
        EXPECT_EQ(Rows(frame)[1], "0");
        frame.SetRowVisible(2, false);
        frame.SetSize(4, 5, true);
        EXPECT_FALSE(frame.IsRowHidden(2)) << "a new size starts with every row shown";
    }
    // The style that hides its second row after a build keeps it hidden while it grows.
    TiledRectAnim style(13);
    style.m_useTileOffsets = true;
    style.SetSize(3, 4, true);
    style.m_rowsShown = 4;
    style.StartGrowRows();
    EXPECT_EQ(Rows(style), (std::vector<std::string>{"0", "-", "0", "0"}));
}

TEST_F(TiledRectAnimTest, ColumnsGrowWithTheEdgesSymmetricOrNot) {
    constexpr int32 H = -99;
    const struct {
        bool symmetric;
        int32 shown;
        std::vector<int32> columns;
    } cases[] = {
        {false, 0, {4, H, H, H, H, 0, H, H, H, 4}}, {true, 0, {4, H, H, H, H, 0, H, H, H, -4}},
        {false, 4, {2, H, H, 0, 0, 0, 0, 0, H, 2}}, {true, 4, {2, H, H, 0, 0, 0, 0, 0, H, -2}},
        {true, 5, {2, H, H, 0, 0, 0, 0, 0, H, -2}}, {false, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        TiledRectAnim frame(2);
        frame.m_useTileOffsets = true;
        frame.SetSize(10, 2, true);
        frame.m_symmetricColumns = c.symmetric;
        frame.m_columnsShown = c.shown;
        frame.StartGrowColumns();
        EXPECT_EQ(Columns(frame), c.columns) << c.symmetric << " " << c.shown;
        EXPECT_EQ(frame.m_fullyRevealed, c.shown >= 8);
        // The same count again leaves every tile where it is: displacements are targets.
        frame.ApplyReveal();
        EXPECT_EQ(Columns(frame), c.columns);
    }

    // Closing runs the other way, one step a frame at most, and then stops.
    TiledRectAnim frame(2);
    frame.SetSize(5, 2, true);
    frame.m_columnsShown = 5;
    frame.m_stepCount = 2;
    frame.StartShrinkColumns();
    const int32 expected[] = {3, 1, 0, 0};
    for (int32 shown : expected) {
        frame.Update(1.0f);
        EXPECT_EQ(frame.m_columnsShown, shown);
    }
    EXPECT_FALSE(frame.IsAnimating());
    // A shrink right after a resize has nothing to close.
    frame.SetSize(5, 2, true);
    frame.StartShrinkRows();
    EXPECT_FALSE(frame.IsAnimating());
    EXPECT_EQ(frame.m_rowsShown, 0);
}

TEST_F(TiledRectAnimTest, BadSizesPiecesAndRowsAreHarmless) {
    tbLogCapture log;
    TiledRectAnim frame(2);
    frame.SetSize(0, 4, true);
    EXPECT_EQ(frame.GetVertexBuffer(), nullptr);
    EXPECT_EQ(frame.GetTileCount(), 0);
    frame.SetSize(-3, -3, true);
    frame.StartGrowRows();
    frame.SetRowVisible(0, false);
    frame.Update(1.0f);

    frame.SetSize(3, 2, true);
    const std::vector<std::string> before = Grid(frame);
    for (int32 row : {-1, 2, 255, 256}) frame.SetRowVisible(row, false);
    EXPECT_EQ(Grid(frame), before);
    frame.SetRowVisible(1, false);
    EXPECT_EQ(Grid(frame)[1], "hidden hidden hidden");

    // A piece the bundle lacks leaves its tiles empty and is reported once.
    frame.m_barPiece = "noSuchPiece";
    frame.BuildTiles();
    frame.BuildTiles();
    const f32* v = TileVertices(frame, frame.GetTileIndex(1, 0));
    EXPECT_EQ(v[0], v[5]);
    EXPECT_EQ(v[1], v[11]);
    EXPECT_EQ(Cell(frame, 0, 0), "cornerOut/0");
    size_t reports = 0;
    for (size_t at = log.Text().find("noSuchPiece"); at != std::string::npos;
         at = log.Text().find("noSuchPiece", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u);

    // Without tile offsets a reveal still lands the edges on their targets.
    TiledRectAnim plain(2);
    plain.SetSize(10, 2, true);
    for (int32 i = 0; i < 3; ++i) plain.StartGrowColumns();
    EXPECT_EQ(Columns(plain)[0], 4);
}

TEST_F(TiledRectAnimTest, HiddenFramesLeaveTheirPassAndShownOnesDrawTheirPieces) {
    TiledRectAnim frame(2);
    frame.SetRenderList(&passMenu);
    frame.SetSize(5, 3, true);
    frame.SetPosition(-4.0f, 2.4f, 0.0f);
    EXPECT_FALSE(frame.IsShown()) << "joins the pass at its update";
    frame.SetVisible(false);
    frame.SetVisible(true);
    frame.Update(0.0f);
    EXPECT_TRUE(frame.IsShown());
    frame.SetHidden(false);
    EXPECT_FALSE(frame.IsShown()) << "hiding leaves at once";
    frame.SetHidden(true);
    frame.Update(0.0f);
    frame.Update(0.0f);
    ASSERT_TRUE(frame.IsShown());

    m_scope.Draw({&passMenu});
    const uint32 fill = tbSampleMenus::PieceColour("black") & 0xFFFFFFu;
    const uint32 bar = tbSampleMenus::PieceColour("barThin") & 0xFFFFFFu;
    const uint32 barInner = tbSampleMenus::PieceInnerColour("barThin") & 0xFFFFFFu;
    const uint32 corner = tbSampleMenus::PieceColour("cornerOut") & 0xFFFFFFu;
    // Cells run 1.6 across from (-4, 2.4); a stripe is the outer 0.3 of its cell.
    EXPECT_EQ(m_scope.At(-4.0f + 2.5f * 1.6f, 2.4f - 1.5f * 1.6f), fill);
    EXPECT_EQ(m_scope.At(-4.0f + 2.5f * 1.6f, 2.4f - 0.1f), bar) << "top bar, stripe on top";
    EXPECT_EQ(m_scope.At(-4.0f + 2.5f * 1.6f, 2.4f - 0.8f), barInner);
    EXPECT_EQ(m_scope.At(-4.0f + 5 * 1.6f - 0.1f, 2.4f - 1.5f * 1.6f), bar) << "right bar, turned";
    EXPECT_EQ(m_scope.At(-4.0f + 0.1f, 2.4f - 1.5f * 1.6f), bar) << "left bar, turned";
    EXPECT_EQ(m_scope.At(-4.0f + 2.5f * 1.6f, 2.4f - 3 * 1.6f + 0.1f), bar) << "bottom bar, turned";
    EXPECT_EQ(m_scope.At(-4.0f + 0.1f, 2.4f - 0.1f), corner);
    EXPECT_EQ(m_scope.At(-4.0f + 5 * 1.6f - 0.1f, 2.4f - 3 * 1.6f + 0.1f), corner);
    EXPECT_EQ(m_scope.At(-4.0f - 0.5f, 0.0f), 0u) << "nothing outside";

    // The same frame closed to its middle row draws only that band.
    frame.m_useTileOffsets = true;
    frame.SetSize(5, 3, true);
    frame.StartGrowRows();
    frame.Update(0.0f);
    m_scope.Draw({&passMenu});
    EXPECT_NE(m_scope.At(0.0f, 2.4f - 1.5f * 1.6f), 0u);
    EXPECT_EQ(m_scope.At(0.0f, 2.4f - 0.5f * 1.6f), 0u) << "the top row slid to the middle row";
}

}  // namespace TiledRectAnimTests
