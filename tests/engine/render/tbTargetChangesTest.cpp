// What the frames since a start wrote, as the next start and the next present are told of it:
// colour writes must be put back and shown again; writes of depth or stencil alone must be put
// back in depth and stencil, and neither copied back in colour nor shown.
#include <gtest/gtest.h>

#include <vector>

#include "render/tbRenderDeviceGL.h"
#include "render/tbTargetChanges.h"
#include "tbGLTestContext.h"

namespace tbTargetChangesTests {

namespace {

constexpr uint32 kColour = 0xff204080u;

bool Holds(const tbTargetChanges::Rects& rects, const tbTargetChanges::Rect& r) {
    for (const tbTargetChanges::Rect& o : rects) {
        if (o.x0 <= r.x0 && o.y0 <= r.y0 && o.x1 >= r.x1 && o.y1 >= r.y1) return true;
    }
    return false;
}

TEST(tbTargetChanges, WritesOfDepthAloneArePutBackInDepthButNotInColourNorShown) {
    tbGLTestContext context(64, 64);
    if (!tbRenderDeviceGL::IsSoftwareRasteriser()) GTEST_SKIP() << "kept only on a software rasteriser";
    tbTargetChanges::SetEnabled(true);
    tbTargetChanges::Forget(64, 64);
    tbTargetChanges::Rects colour, depthStencil, shown;
    // Knowing nothing, the first start is whole.
    EXPECT_FALSE(
        tbTargetChanges::BeginStart(tbTargetChanges::kStart_Clear, kColour, nullptr, true, &colour, &depthStencil));
    tbTargetChanges::TakeChangedSincePresent(&shown);

    const tbTargetChanges::Rect drawn = {4, 4, 11, 11}, depthOnly = {30, 30, 40, 44};
    tbTargetChanges::AddWrite(drawn);
    tbTargetChanges::AddDepthStencilWrite(depthOnly);
    ASSERT_TRUE(tbTargetChanges::TakeChangedSincePresent(&shown));
    EXPECT_TRUE(Holds(shown, drawn));
    EXPECT_FALSE(Holds(shown, {35, 35, 35, 35})) << "a depth write shows nothing new";

    ASSERT_TRUE(
        tbTargetChanges::BeginStart(tbTargetChanges::kStart_Clear, kColour, nullptr, true, &colour, &depthStencil));
    EXPECT_TRUE(Holds(colour, drawn));
    EXPECT_FALSE(Holds(colour, {35, 35, 35, 35}));
    EXPECT_TRUE(Holds(depthStencil, drawn));
    EXPECT_TRUE(Holds(depthStencil, depthOnly));

    // The start forgot them: the one after puts back nothing.
    ASSERT_TRUE(
        tbTargetChanges::BeginStart(tbTargetChanges::kStart_Clear, kColour, nullptr, true, &colour, &depthStencil));
    EXPECT_TRUE(colour.empty());
    EXPECT_TRUE(depthStencil.empty());

    // A write that may reach anything makes the next start whole, depth writes with it.
    tbTargetChanges::AddDepthStencilWrite(depthOnly);
    tbTargetChanges::AddWholeTarget();
    EXPECT_FALSE(
        tbTargetChanges::BeginStart(tbTargetChanges::kStart_Clear, kColour, nullptr, true, &colour, &depthStencil));
    ASSERT_TRUE(
        tbTargetChanges::BeginStart(tbTargetChanges::kStart_Clear, kColour, nullptr, true, &colour, &depthStencil));
    EXPECT_TRUE(depthStencil.empty());
}

}  // namespace

}  // namespace tbTargetChangesTests
