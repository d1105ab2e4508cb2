// The tiled frame's column reveal, without a device: which columns show and where the edge
// columns sit while a frame opens and closes.
#include <gtest/gtest.h>

#include <vector>

#include "framework/TiledRectAnim.h"

namespace {

/// Column offsets in tiles, or nan for a hidden column.
std::vector<f32> Columns(const TiledRectAnim& frame) {
    std::vector<f32> out;
    for (int32 c = 0; c < frame.GetWidth(); ++c) {
        f32 offset = 0.0f;
        out.push_back(frame.GetColumnPlacement(c, &offset) ? offset / TiledRectAnim::kTileSize : -99.0f);
    }
    return out;
}

}  // namespace

TEST(TiledRectAnimTest, ColumnsGrowFromTheCentreWhileTheEdgesSlideOut) {
    constexpr f32 H = -99.0f;  // hidden
    const struct { bool symmetric; int32 shown; std::vector<f32> columns; } cases[] = {
        // Width 10 from 0: both edge columns four columns right; with symmetric columns the
        // right one four to the left.
        {false, 0, {4, H, H, H, H, 0, H, H, H, 4}},
        {true, 0, {4, H, H, H, H, 0, H, H, H, -4}},
        {false, 4, {2, H, H, 0, 0, 0, 0, 0, H, 2}},
        {true, 4, {2, H, H, 0, 0, 0, 0, 0, H, -2}},
        {false, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        TiledRectAnim frame(2, 0);
        frame.SetSize(10, 2, 1);
        EXPECT_EQ(Columns(frame), std::vector<f32>(10, 0.0f)) << "all shown before a reveal";
        frame.m_symmetricColumns = c.symmetric;
        frame.m_columnsShown = c.shown;
        frame.StartGrowColumns();
        EXPECT_EQ(Columns(frame), c.columns) << c.symmetric << " " << c.shown;
        EXPECT_EQ(frame.m_fullyRevealed, c.shown == 10);
    }
}

TEST(TiledRectAnimTest, OneStepPerUpdateUntilOpenThenClosedAgain) {
    TiledRectAnim frame(2, 0);
    frame.SetSize(5, 2, 1);
    frame.m_stepCount = 2;
    frame.m_stepInterval = 0.1f;
    frame.StartGrowColumns();
    EXPECT_TRUE(frame.IsAnimating());
    const struct { f32 dt; int32 shown; } steps[] = {{0.05f, 0}, {0.05f, 2}, {1.0f, 4}, {0.1f, 5}, {0.1f, 5}};
    for (const auto& s : steps) {
        frame.Update(s.dt);
        EXPECT_EQ(frame.m_columnsShown, s.shown);
    }
    EXPECT_FALSE(frame.IsAnimating());
    frame.StartShrinkColumns();
    for (int32 i = 0; i < 5; ++i) frame.Update(0.1f);
    EXPECT_EQ(frame.m_columnsShown, 0);
    EXPECT_FALSE(frame.IsAnimating());
}
