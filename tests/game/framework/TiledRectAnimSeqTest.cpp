// The tiled strip of sprites: which piece each tile plays, how it is turned and where it lies,
// the one-column caps, the added rotation, moving before and after attaching, and empty sizes.
#include <gtest/gtest.h>

#include <string>

#include "anim/tbAnimComponent.h"
#include "framework/TiledRectAnimSeq.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformComponent.h"
#include "tbGLTestContext.h"
#include "tbSampleWrapRoom.h"

namespace TiledRectAnimSeqTests {

namespace {

struct TileCase {
    int32 column, row;
    const char* sequence;
    f32 turn;
    /// The tile's place less its cell's.
    f32 shiftX, shiftY;
};

class TiledRectAnimSeqTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleWrapRoom::WriteBundles(".", &error)) << error;
        m_seq.m_anbPath = tbSampleWrapRoom::kStripPath;
        m_seq.SetPosition(10.0f, 5.0f, 2.0f);
    }
    void Check(const TileCase& c, f32 extraTurn, const char* what) {
        const tbAnimComponent* tile = m_seq.GetTile(c.column, c.row);
        ASSERT_NE(tile, nullptr) << what;
        const std::string where = std::string(what) + " " + std::to_string(c.column) + "," + std::to_string(c.row);
        EXPECT_TRUE(tile->IsPlaying(c.sequence)) << where << " plays " << c.sequence;
        EXPECT_NEAR(tile->GetAngle(), c.turn + extraTurn, 1e-6f) << where;
        const tbVector3 cell(10.0f + 1.6f * f32(c.column), 5.0f - 1.6f * f32(c.row), 2.0f);
        EXPECT_NEAR(tile->GetPosition().x, cell.x + c.shiftX, 1e-5f) << where;
        EXPECT_NEAR(tile->GetPosition().y, cell.y + c.shiftY, 1e-5f) << where;
        EXPECT_EQ(tile->GetPosition().z, 2.0f) << where;
        EXPECT_EQ(tile->GetRenderPass(), &passMenu) << where;
    }

    tbGLTestContext m_gl;
    TiledRectAnimSeq m_seq;
};

// The defaults turned into place: each turned tile stays in its own cell.
const TileCase kDefaults3x3[] = {
    {0, 0, "corner", 0.0f, 0.0f, 0.0f},     {1, 0, "bar", 0.0f, 0.0f, 0.0f},    {2, 0, "corner", -kHalfPi, 1.6f, 0.0f},
    {0, 1, "bar", kHalfPi, 0.0f, -1.6f},    {1, 1, "center", 0.0f, 0.0f, 0.0f}, {2, 1, "bar", -kHalfPi, 1.6f, 0.0f},
    {0, 2, "corner", kHalfPi, 0.0f, -1.6f}, {1, 2, "bar", kPi, 1.6f, -1.6f},    {2, 2, "corner", kPi, 1.6f, -1.6f},
};

TEST_F(TiledRectAnimSeqTest, DefaultPiecesAreTurnedIntoTheirCells) {
    for (f32 rotation : {0.0f, kHalfPi}) {
        m_seq.m_rotation = rotation;
        m_seq.Build(3, 3, rotation != 0.0f);
        ASSERT_EQ(m_seq.GetTileCount(), 9);
        for (const TileCase& c : kDefaults3x3) Check(c, rotation, rotation == 0.0f ? "3x3" : "3x3 turned");
        EXPECT_EQ(m_seq.GetTile(0)->GetRenderObject().m_stencilMasked, rotation != 0.0f ? 1 : 0);
    }
}

TEST_F(TiledRectAnimSeqTest, OwnNamesAndOneColumnCapsAreDrawnUnturned) {
    m_seq.m_columnTopAnim = "columnTop";
    m_seq.m_columnMiddleAnim = "columnMiddle";
    m_seq.m_columnBottomAnim = "columnBottom";
    m_seq.Build(1, 4, false);
    const TileCase column[] = {{0, 0, "columnTop", 0, 0, 0},
                               {0, 1, "columnMiddle", 0, 0, 0},
                               {0, 2, "columnMiddle", 0, 0, 0},
                               {0, 3, "columnBottom", 0, 0, 0}};
    for (const TileCase& c : column) Check(c, 0.0f, "1x4");

    // Wider than one column the caps are not used; a corner's own name replaces the turn.
    m_seq.m_topRightAnim = "columnTop";
    m_seq.m_bottomAnim = "columnBottom";
    m_seq.Build(3, 3, false);
    Check({2, 0, "columnTop", 0, 0, 0}, 0.0f, "own corner");
    Check({1, 2, "columnBottom", 0, 0, 0}, 0.0f, "own edge");
    Check({0, 0, "corner", 0, 0, 0}, 0.0f, "default corner");

    // Without a bar the sides play nothing.
    m_seq.m_barAnim = nullptr;
    m_seq.Build(3, 3, false);
    EXPECT_FALSE(m_seq.GetTile(0, 1)->IsPlaying("bar"));
    EXPECT_EQ(m_seq.GetTile(0, 1)->GetAngle(), 0.0f);
}

TEST_F(TiledRectAnimSeqTest, MovingShiftsPlacesOrFollowOffsets) {
    m_seq.Build(2, 2, false);
    m_seq.SetPosition(11.0f, 5.0f, 2.0f);
    EXPECT_NEAR(m_seq.GetTile(0)->GetPosition().x, 11.0f, 1e-5f);
    EXPECT_NEAR(m_seq.GetTile(1, 1)->GetPosition().x, 11.0f + 3.2f, 1e-5f) << "the turned corner keeps its shift";

    tbTransformComponent parent;
    parent.SetPosition(tbVector3(100.0f, 0.0f, 0.0f));
    m_seq.AttachTo(&parent, 1);
    EXPECT_EQ(m_seq.GetTile(0)->GetOffset(), tbVector3(11.0f, 5.0f, 2.0f));
    EXPECT_EQ(m_seq.GetTile(0)->GetPosition(), tbVector3(111.0f, 5.0f, 2.0f));
    m_seq.SetPosition(12.0f, 4.0f, 2.0f);
    EXPECT_EQ(m_seq.GetTile(0)->GetOffset(), tbVector3(12.0f, 4.0f, 2.0f));
    EXPECT_EQ(m_seq.GetTile(0)->GetPosition(), tbVector3(112.0f, 4.0f, 2.0f));
    parent.SetPosition(tbVector3(200.0f, 0.0f, 0.0f));
    m_seq.Update(0.1f);
    EXPECT_EQ(m_seq.GetTile(0)->GetPosition(), tbVector3(212.0f, 4.0f, 2.0f));

    m_seq.SetRotation(1.0f);
    m_seq.SetScale(2.0f, 3.0f, 1.0f);
    m_seq.MultiplyScale(0.5f, 2.0f, 1.0f);
    m_seq.SetRenderPass(&passWorld);
    for (int32 i = 0; i < m_seq.GetTileCount(); ++i) {
        EXPECT_EQ(m_seq.GetTile(i)->GetAngle(), 1.0f);
        EXPECT_EQ(m_seq.GetTile(i)->GetScale(), tbVector3(1.0f, 6.0f, 1.0f));
        EXPECT_EQ(m_seq.GetTile(i)->GetRenderPass(), &passWorld);
    }
}

TEST_F(TiledRectAnimSeqTest, EmptySizesBuildNothing) {
    m_seq.Build(2, 2, false);
    for (auto size : {std::make_pair(0, 3), std::make_pair(3, 0), std::make_pair(-1, 2)}) {
        m_seq.Build(size.first, size.second, false);
        EXPECT_EQ(m_seq.GetTileCount(), 0) << size.first << "x" << size.second;
        EXPECT_EQ(m_seq.GetTile(0), nullptr);
        m_seq.Update(0.1f);
        m_seq.SetPosition(1.0f, 1.0f, 0.0f);
    }
}

}  // namespace

}  // namespace TiledRectAnimSeqTests
