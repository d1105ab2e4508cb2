#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/tbGameFlowTransitionFade.h"
#include "math/tbRandom.h"
#include "render/tbShapeDraw.h"
#include "render/tbVertexBuffer.h"
#include "tbGLTestContext.h"

namespace tbGameFlowTransitionFadeTests {

namespace {

using Rect = tbGameFlowTransitionFade::Rect;

// Without a render device the half screen is the base screen's: 20 x 12 units.
constexpr f32 kW = 20.0f;
constexpr f32 kH = 12.0f;

std::vector<Rect> Rects(const tbGameFlowTransitionFade& t) {
    std::vector<Rect> out(tbGameFlowTransitionFade::kGridCells);
    out.resize(t.CollectRects(out.data(), int32(out.size())));
    return out;
}

}  // namespace

TEST(tbGameFlowTransitionFadeTest, ZeroDurationNeverDividesByZeroAndEndsAfterTheHold) {
    for (int32 kind = 0; kind < tbGameFlowTransitionFade::kKindCount; ++kind) {
        tbGameFlowTransitionFade t(kind, 0.0f, 0.25f);
        t.Update(0.2f);
        EXPECT_FALSE(t.IsDone()) << kind;
        EXPECT_TRUE(t.IsHolding()) << kind;
        EXPECT_EQ(t.GetPatternTime(), t.IsReversed() ? 1.0f : 0.0f) << kind;
        for (const Rect& r : Rects(t)) {
            EXPECT_TRUE(std::isfinite(r.x0) && std::isfinite(r.x1) && std::isfinite(r.y0) && std::isfinite(r.y1))
                << kind;
        }
        t.Update(0.1f);
        EXPECT_TRUE(t.IsDone()) << kind;
    }
}

TEST(tbGameFlowTransitionFadeTest, FadesRunBetweenClearAndOpaque) {
    struct Case {
        int32 kind;
        f32 elapsed;
        uint32 alpha;
    };
    const Case cases[] = {{0, 0.0f, 0},   {0, 0.05f, 127}, {0, 0.1f, 255}, {0, 0.5f, 255},
                          {1, 0.0f, 255}, {1, 0.05f, 127}, {1, 0.1f, 0}};
    for (const Case& c : cases) {
        tbGameFlowTransitionFade t(c.kind, 0.1f, 0.0f);
        t.Update(c.elapsed);
        const std::vector<Rect> rects = Rects(t);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].colour >> 24, c.alpha) << c.kind << " at " << c.elapsed;
        EXPECT_EQ(rects[0].x0, -kW);
        EXPECT_EQ(rects[0].y1, kH);
    }
}

TEST(tbGameFlowTransitionFadeTest, BandsGrowInWholeTiles) {
    // Wipe from the left: v = steps(t * (4W / 1.6 + 1.6)) = steps(t * 51.6).
    struct Case {
        f32 t;
        f32 width;
    };
    const Case cases[] = {{0.0f, 0.0f}, {0.03f, 0.0f}, {0.04f, 1.6f}, {0.5f, 25.6f}, {1.0f, 51.2f}};
    for (const Case& c : cases) {
        tbGameFlowTransitionFade t(10, 1.0f, 0.0f);
        t.Update(c.t);
        const std::vector<Rect> rects = Rects(t);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_FLOAT_EQ(rects[0].x0, -kW);
        EXPECT_NEAR(rects[0].x1 - rects[0].x0, c.width, 1e-4f) << c.t;
    }
    // Closing bars: four bands of the same stepped width.
    tbGameFlowTransitionFade bars(3, 1.0f, 0.0f);
    bars.Update(0.5f);
    const std::vector<Rect> rects = Rects(bars);
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_NEAR(rects[0].x1 - rects[0].x0, 6.4f, 1e-4f);  // steps(0.5 * 14.1)
    EXPECT_NEAR(rects[3].y1 - rects[3].y0, 6.4f, 1e-4f);
}

TEST(tbGameFlowTransitionFadeTest, BlindsAndTheEmptyKind) {
    tbGameFlowTransitionFade empty(17, 0.5f, 0.0f);
    empty.Update(0.25f);
    EXPECT_TRUE(Rects(empty).empty());

    tbGameFlowTransitionFade blinds(19, 1.0f, 0.0f);
    blinds.Update(0.5f);
    std::vector<Rect> rects = Rects(blinds);
    ASSERT_EQ(rects.size(), 33u);
    EXPECT_FLOAT_EQ(rects[0].y0, kH);
    EXPECT_FLOAT_EQ(rects[1].y0 - rects[0].y0, -0.8f);
    EXPECT_NEAR(rects[5].y1 - rects[5].y0, 0.4f, 1e-5f);

    tbGameFlowTransitionFade doubled(19, 1.0f, 0.0f);
    doubled.SetDoubled(true);
    doubled.Build();
    doubled.Update(0.5f);
    EXPECT_EQ(Rects(doubled).size(), 66u);

    EXPECT_EQ(Rects(tbGameFlowTransitionFade(99, 1.0f, 0.0f)).size(), 0u);
}

TEST(tbGameFlowTransitionFadeTest, RandomTilesFollowTheShuffledTableAndRepeatWithTheSeed) {
    tbRandom::Seed(77);
    tbGameFlowTransitionFade a(27, 1.0f, 0.0f);
    tbRandom::Seed(77);
    tbGameFlowTransitionFade b(27, 1.0f, 0.0f);
    std::vector<bool> seen(tbGameFlowTransitionFade::kGridCells, false);
    for (int32 i = 0; i < tbGameFlowTransitionFade::kGridCells; ++i) {
        EXPECT_EQ(a.GetRandomTable()[i], b.GetRandomTable()[i]);
        const int32 slot = int32(std::lround(a.GetRandomTable()[i] * tbGameFlowTransitionFade::kGridCells));
        ASSERT_TRUE(slot >= 0 && slot < tbGameFlowTransitionFade::kGridCells);
        EXPECT_FALSE(seen[slot]);
        seen[slot] = true;
    }
    a.Update(0.5f);
    int32 due = 0;
    for (int32 i = 0; i < tbGameFlowTransitionFade::kGridCells; ++i) due += a.GetRandomTable()[i] <= 0.5f;
    EXPECT_EQ(int32(Rects(a).size()), due);
    a.Update(0.5f);
    EXPECT_EQ(int32(Rects(a).size()), tbGameFlowTransitionFade::kGridCells);
}

TEST(tbGameFlowTransitionFadeTest, SweepsGrowToTheWholeGrid) {
    for (int32 kind : {23, 25}) {
        tbGameFlowTransitionFade t(kind, 1.0f, 0.0f);
        EXPECT_TRUE(Rects(t).empty()) << kind;  // nothing at t = 0
        t.Update(0.25f);
        const size_t quarter = Rects(t).size();
        t.Update(0.25f);
        const size_t half = Rects(t).size();
        t.Update(0.5f);
        EXPECT_LT(quarter, half) << kind;
        EXPECT_EQ(Rects(t).size(), size_t(tbGameFlowTransitionFade::kGridCells)) << kind;
    }
    // The mirrored sweep covers the other side first.
    tbGameFlowTransitionFade right(23, 1.0f, 0.0f), left(25, 1.0f, 0.0f);
    right.Update(0.1f);
    left.Update(0.1f);
    for (const Rect& r : Rects(right)) {
        if (r.y0 > 0.0f) {
            EXPECT_GT(r.x0, 0.0f);
        }
    }
    for (const Rect& r : Rects(left)) {
        if (r.y0 > 0.0f) {
            EXPECT_LT(r.x1, 0.0f);
        }
    }
}

TEST(tbGameFlowTransitionFadeTest, CurtainAndColouredWipe) {
    tbGameFlowTransitionFade curtain(28, 1.0f, 0.0f);
    std::vector<Rect> rects = Rects(curtain);  // reversed: fully closed at the start
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[0].colour, 0xFF000000u);
    EXPECT_EQ(rects[2].colour, 0xFFFCC060u);
    EXPECT_NEAR(rects[2].y1 - rects[2].y0, 1.6f, 1e-5f);

    tbGameFlowTransitionFade wipe(29, 1.0f, 0.0f);
    wipe.Update(0.5f);
    rects = Rects(wipe);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].colour, 0xFFFCC038u);
    EXPECT_EQ(rects[1].z, -1.0f);
    EXPECT_FLOAT_EQ(rects[1].y0, -1.6f);
}

TEST(tbGameFlowTransitionFadeTest, QueuesTrianglesIntoTheTransitionPass) {
    tbGLTestContext gl;
    ASSERT_NE(gl.Device(), nullptr);
    tbGameFlowTransitionFade t(3, 1.0f, 0.0f);
    ASSERT_NE(t.GetShapeDraw(), nullptr);
    EXPECT_EQ(t.GetShapeDraw()->GetMaxTriangleVerts(), 3 * 8);
    t.Update(0.5f);
    EXPECT_EQ(t.GetShapeDraw()->GetRenderObject().m_triangleBuffer->GetVertexCount(), 4 * 6);
}

}  // namespace tbGameFlowTransitionFadeTests
