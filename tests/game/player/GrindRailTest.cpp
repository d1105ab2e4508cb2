// The grind rail: pieces per segment, speed and ramp clamps, built pieces, the switch channel
// check, and the riding tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "anim/tbAnimComponent.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "player/GrindRail.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbSampleRiders.h"

namespace GrindRailTests {

namespace {

tbBezier Segment(f32 x0, f32 y0, f32 x1, f32 y1) {
    tbBezier s{};
    s.m_p0 = tbVector3(x0, y0, 0.0f);
    s.m_p3 = tbVector3(x1, y1, 0.0f);
    s.m_p1 = s.m_p0 + (s.m_p3 - s.m_p0) * (1.0f / 3.0f);
    s.m_p2 = s.m_p0 + (s.m_p3 - s.m_p0) * (2.0f / 3.0f);
    return s;
}

TEST(GrindRailTable, PiecesPerSegment) {
    using P = GrindRail::PieceKind;
    const struct {
        f32 x1, y1;
        std::vector<P> kinds;
        std::vector<f32> xs;
    } cases[] = {
        {8.0f, 0.0f, {GrindRail::kPiece_Flat, GrindRail::kPiece_Flat, GrindRail::kPiece_Short}, {0.0f, 3.2f, 6.4f}},
        {7.0f, 0.0f, {GrindRail::kPiece_Flat, GrindRail::kPiece_Flat}, {0.0f, 3.2f}},
        {9.0f, 0.0f, {GrindRail::kPiece_Flat, GrindRail::kPiece_Flat, GrindRail::kPiece_Flat}, {0.0f, 3.2f, 6.4f}},
        {6.4f, 3.2f, {GrindRail::kPiece_Up, GrindRail::kPiece_Up}, {0.0f, 3.2f}},
        {6.4f, -3.2f, {GrindRail::kPiece_Down, GrindRail::kPiece_Down}, {0.0f, 3.2f}},
        {1.0f, 0.0f, {GrindRail::kPiece_Short}, {0.0f}},
        {0.6f, 0.0f, {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<GrindRail::Piece> pieces;
        GrindRail::LayPieces(Segment(0.0f, 0.0f, c.x1, c.y1), 3.1f, &pieces);
        ASSERT_EQ(pieces.size(), c.kinds.size()) << c.x1 << " " << c.y1;
        SCOPED_TRACE(testing::Message() << c.x1 << " " << c.y1);
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].kind, c.kinds[i]);
            EXPECT_NEAR(pieces[i].position.x, c.xs[i], 1e-4f);
            const f32 climb = c.y1 > 0.0f ? 1.6f : c.y1 < 0.0f ? -1.6f : 0.0f;
            EXPECT_NEAR(pieces[i].position.y, -1.6f + climb * f32(i), 1e-4f);
            EXPECT_EQ(pieces[i].position.z, 3.1f);
        }
    }
    EXPECT_STREQ(GrindRail::PieceSequence(GrindRail::kPiece_Short, true), "leftShort");
    EXPECT_STREQ(GrindRail::PieceSequence(GrindRail::kPiece_Up, false), "rightUp");
}

class GrindRailTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleRiders::WriteBundles(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    GrindRail* Built(int32 kind, const tbVector3& at = tbVector3()) {
        auto* rail = new GrindRail(&m_screen->Env(), at, kind);
        m_screen->Env().AddActor(rail);
        return rail;
    }
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(GrindRailTest, BuiltPiecesByKind) {
    const struct {
        int32 kind;
        f32 endX, endY;
        bool segment;
        int32 pieces;
    } cases[] = {{1, 1.6f, 0.0f, true, 1}, {2, 3.2f, 1.6f, true, 1},  {3, 3.2f, -1.6f, true, 1},
                 {0, 3.2f, 0.0f, true, 1}, {4, 3.2f, 0.0f, false, 0}, {5, 1.6f, 0.0f, false, 0}};
    for (const auto& c : cases) {
        GrindRail* rail = Built(c.kind, tbVector3(10.0f, 2.0f, 0.0f));
        EXPECT_FALSE(rail->IsDestroyPending()) << c.kind;
        EXPECT_EQ(rail->HasSegments(), c.segment) << c.kind;
        EXPECT_NEAR(rail->GetEndPoint().x, 10.0f + c.endX - 0.001f, 1e-4f) << c.kind;
        EXPECT_NEAR(rail->GetEndPoint().y, 2.0f + c.endY, 1e-4f) << c.kind;
        EXPECT_EQ(rail->GetPieceCount(), c.pieces) << c.kind;
        // The sample picture runs along the ridden path, so the rail is seen to end where it ends.
        m_screen->Frame();
        for (int32 i = 0; i < rail->GetPieceCount(); ++i) {
            const f32* bounds = rail->GetPieceAnim(i)->GetRenderObject().m_bounds;
            const f32 at = 10.0f + rail->GetPieceAnim(i)->GetOffset().x;
            const f32 centre = bounds[tbRenderObject::kBounds_CentreX] * kPixelsToUnits;
            const f32 half = bounds[tbRenderObject::kBounds_HalfWidth] * kPixelsToUnits;
            EXPECT_NEAR(at + centre - half, 10.0f, 1e-3f) << c.kind;
            EXPECT_NEAR(at + centre + half, 10.0f + c.endX, 1e-3f) << c.kind;
        }
    }
}

TEST_F(GrindRailTest, LevelRailsClampTheirKeysAndWithoutASplineGo) {
    const struct {
        const char* speed;
        const char* ramp;
        f32 wantSpeed, wantAccel;
    } cases[] = {{"80", "0.4", 50.0f, 125.0f},
                 {"-3", "1", 0.0f, 0.0f},
                 {"10", "0", 10.0f, 600.0f},
                 {"10", "100", 10.0f, 10.0f / 60.0f}};
    for (const auto& c : cases) {
        tbSpawnPoint* point = m_screen->MakePoint({{"SPEED", c.speed}, {"ACCELTIME", c.ramp}, {"PATH", "missing"}});
        GrindRail rail(&m_screen->Env(), point, tbVector3(), GrindRail::Def{tbVector3(), 0, -1, 0});
        EXPECT_TRUE(rail.IsDestroyPending()) << "no spline of that name";
        EXPECT_NEAR(rail.GetSignedSpeed(), c.wantSpeed, 1e-5f) << c.speed;
        EXPECT_NEAR(rail.GetAcceleration(), c.wantAccel, 1e-4f) << c.speed << " " << c.ramp;
        EXPECT_EQ(rail.IsIce(), c.wantSpeed == 0.0f);
    }
    tbSpawnPoint* left = m_screen->MakePoint({{"DIR", "left"}, {"ID", "12"}});
    GrindRail reversed(&m_screen->Env(), left, tbVector3(), GrindRail::Def{tbVector3(), 0, -1, 0});
    EXPECT_LT(reversed.GetSignedSpeed(), 0.0f);
    EXPECT_NEAR(reversed.GetPriority(), 3.05f, 1e-6f);
    EXPECT_EQ(reversed.GetSwitchId(), -1) << "a channel past the switch manager's ten is ignored";
}

TEST_F(GrindRailTest, RidingTestsOnFlatAndSlopedPieces) {
    GrindRail* flat = Built(0, tbVector3(0.0f, 0.0f, 0.0f));
    GrindRail* slope = Built(2, tbVector3(10.0f, 0.0f, 0.0f));
    const tbShape above(tbVector3(1.6f, 0.3f, 0.0f), 0.4f, 0.4f, 0.4f);
    EXPECT_TRUE(flat->IsLandingOn(1.0f / 60.0f, nullptr, above, 0.0f, 0.0f, false)) << "no body: falls 0.2";
    EXPECT_FALSE(flat->IsLandingOn(1.0f / 60.0f, nullptr, above, 0.0f, 0.3f, false)) << "moving up";
    EXPECT_TRUE(flat->IntersectsRail(nullptr, above, 0.0f, -0.3f, 0.0f));
    EXPECT_FALSE(flat->IntersectsRail(nullptr, above, 0.0f, 1.0f, 0.0f));
    const tbShape onSlope(tbVector3(11.6f, 1.0f, 0.0f), 0.4f, 0.4f, 0.4f);
    EXPECT_TRUE(slope->IsLandingOn(1.0f / 60.0f, nullptr, onSlope, 0.0f, 0.0f, false));
    flat->SetFlying(tbVector3(0.0f, 5.0f, 0.0f), tbVector3());
    EXPECT_FALSE(flat->IsLandingOn(1.0f / 60.0f, nullptr, above, 0.0f, 0.0f, false)) << "a flying rail is not ridden";
    m_screen->Frame();
    EXPECT_GT(flat->GetPosition().y, 0.0f);
}

}  // namespace

}  // namespace GrindRailTests
