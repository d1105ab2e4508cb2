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

TEST(tbTargetChanges, KeptPassIsLeftByTheStartOnlyWhereNothingElseReachesIt) {
    tbGLTestContext context(64, 64);
    if (!tbRenderDeviceGL::IsSoftwareRasteriser()) GTEST_SKIP() << "kept only on a software rasteriser";
    const tbTargetChanges::Rect hud = {2, 50, 40, 60}, figure = {20, 10, 30, 20};
    const struct {
        const char* what;
        /// Written after the kept pass last frame, and where the new start differs (empty:
        /// nowhere), and written this frame before the pass.
        std::vector<tbTargetChanges::Rect> after, differs, before;
        bool left, stands;
    } cases[] = {
        {"only a figure elsewhere", {figure}, {}, {}, true, true},
        {"a figure over the HUD", {{30, 45, 34, 52}}, {}, {}, false, false},
        {"the start's picture changed under it", {figure}, {{0, 58, 63, 63}}, {}, false, false},
        // A write and a change of the picture beside it, which the start joins into one
        // rectangle across it.
        {"a write and a change joined across it", {{0, 40, 5, 49}}, {{0, 61, 1, 63}}, {}, false, false},
        {"a draw over it before the pass", {figure}, {}, {{10, 55, 12, 57}}, true, false},
    };
    tbTargetChanges::SetEnabled(true);
    tbTargetChanges::SetLeavingKept(true);
    for (const auto& c : cases) {
        tbTargetChanges::Forget(64, 64);
        tbTargetChanges::Rects colour, depthStencil, shown;
        tbTargetChanges::BeginStart(tbTargetChanges::kStart_Picture, 0, nullptr, true, &colour, &depthStencil);
        // The kept pass draws, then the rest of the frame.
        tbTargetChanges::BeginKeptPass();
        tbTargetChanges::AddWrite(hud);
        tbTargetChanges::EndKeptPass();
        for (const tbTargetChanges::Rect& r : c.after) tbTargetChanges::AddWrite(r);
        tbTargetChanges::TakeChangedSincePresent(&shown);

        ASSERT_TRUE(
            tbTargetChanges::BeginStart(tbTargetChanges::kStart_Picture, 0, &c.differs, true, &colour, &depthStencil))
            << c.what;
        EXPECT_EQ(!c.left, Holds(colour, hud)) << c.what;
        EXPECT_EQ(!c.left, Holds(depthStencil, hud)) << c.what;
        for (const tbTargetChanges::Rect& r : c.after) EXPECT_TRUE(Holds(colour, r)) << c.what;
        for (const tbTargetChanges::Rect& r : c.before) tbTargetChanges::AddWrite(r);
        EXPECT_EQ(c.stands, tbTargetChanges::KeptPassStands()) << c.what;
        tbTargetChanges::Rects late;
        if (c.stands) {
            // Standing, it is neither put back nor shown again.
            tbTargetChanges::KeepPass();
            EXPECT_FALSE(tbTargetChanges::TakeLeft(&late)) << c.what;
            ASSERT_TRUE(tbTargetChanges::TakeChangedSincePresent(&shown));
            EXPECT_FALSE(Holds(shown, {20, 55, 20, 55})) << c.what;
        } else {
            // Not standing, what was left is put back and shown: late, or at once where a
            // write before the pass reached it.
            EXPECT_EQ(c.left && c.before.empty(), tbTargetChanges::TakeLeft(&late)) << c.what;
            if (c.left && c.before.empty()) {
                EXPECT_TRUE(Holds(late, hud)) << c.what;
            }
            tbTargetChanges::BeginKeptPass();
            tbTargetChanges::AddWrite(hud);
            tbTargetChanges::EndKeptPass();
            ASSERT_TRUE(tbTargetChanges::TakeChangedSincePresent(&shown));
            EXPECT_TRUE(Holds(shown, hud)) << c.what;
        }
        // Left again (unless written over before the pass) and never resolved, as when the
        // pass does not take its turn: the next start puts it back.
        const tbTargetChanges::Rects none;
        tbTargetChanges::BeginStart(tbTargetChanges::kStart_Picture, 0, &none, true, &colour, &depthStencil);
        const bool leftAgain = !Holds(colour, hud);
        EXPECT_EQ(c.before.empty(), leftAgain) << c.what;
        tbTargetChanges::BeginStart(tbTargetChanges::kStart_Picture, 0, &none, true, &colour, &depthStencil);
        EXPECT_EQ(leftAgain, Holds(colour, hud)) << c.what;
    }
    // Not leaving, the start puts the pass back with the rest.
    tbTargetChanges::SetLeavingKept(false);
    tbTargetChanges::Forget(64, 64);
    tbTargetChanges::Rects colour, depthStencil;
    tbTargetChanges::BeginStart(tbTargetChanges::kStart_Clear, kColour, nullptr, true, &colour, &depthStencil);
    tbTargetChanges::BeginKeptPass();
    tbTargetChanges::AddWrite(hud);
    tbTargetChanges::EndKeptPass();
    ASSERT_TRUE(
        tbTargetChanges::BeginStart(tbTargetChanges::kStart_Clear, kColour, nullptr, true, &colour, &depthStencil));
    EXPECT_TRUE(Holds(colour, hud));
    EXPECT_FALSE(tbTargetChanges::KeptPassStands());
    tbTargetChanges::SetLeavingKept(true);
}

}  // namespace

}  // namespace tbTargetChangesTests
