// What the layer draws of a pass run have certainly written into the depth buffer hides a later
// quad only where nearer rectangles cover every one of its pixels; a new run forgets them, and
// the frames it tells runs apart by never share a number, not even across render devices.
#include <gtest/gtest.h>

#include <vector>

#include "render/tbRenderDevice.h"
#include "tbGLTestContext.h"
#include "world/tbLayerOcclusion.h"

namespace tbLayerOcclusionTests {

namespace {

using Rect = tbLayerOcclusion::Rect;

TEST(tbLayerOcclusionTest, AQuadIsHiddenOnlyWhereNearerRectanglesCoverAllOfIt) {
    const int pass = 0, batch = 0, later = 0;
    const struct {
        const char* what;
        std::vector<Rect> written;
        Rect quad;
        bool hidden;
    } cases[] = {
        {"inside one nearer rectangle", {{0, 0, 63, 63, 0.2f}}, {10, 10, 20, 20, 0.5f}, true},
        {"exactly one rectangle", {{0, 0, 63, 63, 0.2f}}, {0, 0, 63, 63, 0.5f}, true},
        {"one pixel past its edge", {{0, 0, 63, 63, 0.2f}}, {0, 0, 64, 63, 0.5f}, false},
        {"as near as the rectangle", {{0, 0, 63, 63, 0.5f}}, {0, 0, 63, 63, 0.5f}, false},
        {"nearer than the rectangle", {{0, 0, 63, 63, 0.5f}}, {0, 0, 63, 63, 0.2f}, false},
        {"two rectangles side by side", {{0, 0, 31, 63, 0.2f}, {32, 0, 63, 63, 0.3f}}, {0, 0, 63, 63, 0.5f}, true},
        {"four quarters",
         {{0, 0, 31, 31, 0.2f}, {32, 0, 63, 31, 0.2f}, {0, 32, 31, 63, 0.2f}, {32, 32, 63, 63, 0.2f}},
         {5, 5, 60, 60, 0.5f},
         true},
        {"a one-pixel gap between two", {{0, 0, 30, 63, 0.2f}, {32, 0, 63, 63, 0.2f}}, {0, 0, 63, 63, 0.5f}, false},
        {"a row missing", {{0, 0, 63, 30, 0.2f}, {0, 32, 63, 63, 0.2f}}, {0, 0, 63, 63, 0.5f}, false},
        {"one of two pieces farther", {{0, 0, 31, 63, 0.2f}, {32, 0, 63, 63, 0.7f}}, {0, 0, 63, 63, 0.5f}, false},
        {"overlapping rectangles", {{0, 0, 40, 63, 0.2f}, {20, 0, 63, 63, 0.2f}}, {0, 0, 63, 63, 0.5f}, true},
        {"a quad with no pixel", {}, {10, 10, 9, 20, 0.5f}, true},
        {"nothing written", {}, {0, 0, 1, 1, 0.5f}, false},
    };
    for (const auto& c : cases) {
        // A draw of another batch starts each case's run in a pass of its own.
        tbLayerOcclusion::BeginDraw(0, &c, 0, 0, &batch);
        for (const Rect& r : c.written) tbLayerOcclusion::Add(r);
        tbLayerOcclusion::BeginDraw(0, &c, 0, 0, &later);
        EXPECT_EQ(c.hidden, tbLayerOcclusion::IsHidden(c.quad)) << c.what;
    }

    // The same pass drawing the same batch again has been cleared in between: a new run.
    tbLayerOcclusion::BeginDraw(0, &pass, 0, 0, &batch);
    tbLayerOcclusion::Add({0, 0, 63, 63, 0.2f});
    tbLayerOcclusion::BeginDraw(0, &pass, 0, 0, &later);
    EXPECT_TRUE(tbLayerOcclusion::IsHidden({0, 0, 63, 63, 0.5f}));
    tbLayerOcclusion::BeginDraw(0, &pass, 0, 0, &batch);
    EXPECT_FALSE(tbLayerOcclusion::IsHidden({0, 0, 63, 63, 0.5f})) << "the pass ran again";
    // So does another view or target of the pass.
    tbLayerOcclusion::Add({0, 0, 63, 63, 0.2f});
    tbLayerOcclusion::BeginDraw(0, &pass, 1, 0, &later);
    EXPECT_FALSE(tbLayerOcclusion::IsHidden({0, 0, 63, 63, 0.5f})) << "another view";
    tbLayerOcclusion::Add({0, 0, 63, 63, 0.2f});
    tbLayerOcclusion::BeginDraw(0, &pass, 1, 2, &batch);
    EXPECT_FALSE(tbLayerOcclusion::IsHidden({0, 0, 63, 63, 0.5f})) << "another target";
    // And the next frame, even where the batches that wrote the rectangles do not draw in it.
    tbLayerOcclusion::BeginDraw(0, &pass, 0, 0, &batch);
    tbLayerOcclusion::Add({0, 0, 63, 63, 0.2f});
    tbLayerOcclusion::BeginDraw(1, &pass, 0, 0, &later);
    EXPECT_FALSE(tbLayerOcclusion::IsHidden({0, 0, 63, 63, 0.5f})) << "the next frame";
}

TEST(tbLayerOcclusionTest, ADeviceMadeAfterAnotherNeverRepeatsItsFrameNumbers) {
    // A run is told apart by its frame: had the second device numbered its first frame as the
    // first device did, its layer draws would be judged against the rectangles the first
    // device's last frame wrote, and quads that show would be skipped.
    uint32 first = 0;
    {
        tbGLTestContext gl(64, 64);
        gl.Device()->Render(0.0f);
        first = gl.Device()->GetFrameNumber();
    }
    tbGLTestContext gl(64, 64);
    gl.Device()->Render(0.0f);
    EXPECT_GT(gl.Device()->GetFrameNumber(), first);
    const uint32 second = gl.Device()->GetFrameNumber();
    gl.Device()->Render(0.0f);
    EXPECT_GT(gl.Device()->GetFrameNumber(), second) << "each frame takes a new number";
}

}  // namespace

}  // namespace tbLayerOcclusionTests
