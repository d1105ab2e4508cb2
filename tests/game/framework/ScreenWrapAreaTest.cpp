// The wrap areas' box queries: which area a box meets, the offsets summed, the whole-height rule
// of horizontal wraps, vertical wraps, and the global switch.
#include <gtest/gtest.h>

#include "framework/ScreenWrapArea.h"
#include "math/tbQuaternion.h"
#include "math/tbShapeOrientedBox.h"

namespace ScreenWrapAreaTests {

namespace {

/// A room from (-20, -12) to (20, 12) whose left edge leads to its right edge and its bottom
/// to its top; the areas are one unit deep outside the room.
class ScreenWrapAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_left.SetPartner(&m_right);
        m_right.SetPartner(&m_left);
        m_bottom.SetPartner(&m_top);
        m_top.SetPartner(&m_bottom);
    }
    void TearDown() override { ScreenWrapArea::SetWrapEnabled(true); }

    ScreenWrapArea m_left{tbShape(tbVector3(-21, 0, 0), 1, 12, 100), ScreenWrapArea::kSide_Left};
    ScreenWrapArea m_right{tbShape(tbVector3(21, 0, 0), 1, 12, 100), ScreenWrapArea::kSide_Right};
    ScreenWrapArea m_bottom{tbShape(tbVector3(0, -13, 0), 20, 1, 100), ScreenWrapArea::kSide_Bottom};
    ScreenWrapArea m_top{tbShape(tbVector3(0, 13, 0), 20, 1, 100), ScreenWrapArea::kSide_Top};
};

TEST_F(ScreenWrapAreaTest, PairsRegisterOnceAndLeadToTheirPartners) {
    EXPECT_TRUE(m_left.IsRegistered());
    EXPECT_FALSE(m_right.IsRegistered());
    EXPECT_TRUE(m_bottom.IsRegistered());
    EXPECT_EQ(ScreenWrapArea::GetFirst(), &m_left);
    EXPECT_EQ(ScreenWrapArea::GetNext(&m_left), &m_bottom);
    EXPECT_EQ(ScreenWrapArea::GetNext(&m_bottom), nullptr);
    EXPECT_EQ(m_left.GetOffset(), tbVector3(40, 0, 1));
    EXPECT_EQ(m_right.GetOffset(), tbVector3(-40, 0, 1));
    EXPECT_EQ(m_bottom.GetOffset(), tbVector3(0, 24, 1));
    EXPECT_EQ(m_top.GetOffset(), tbVector3(0, -24, 1));
    EXPECT_TRUE(ScreenWrapArea::AnyActive());
    ScreenWrapArea::SetWrapEnabled(false);
    EXPECT_FALSE(ScreenWrapArea::AnyActive());
    EXPECT_EQ(ScreenWrapArea::GetFirst(), nullptr);
    tbVector3 out(9, 9, 9);
    EXPECT_FALSE(ScreenWrapArea::WrapBox(tbShape(tbVector3(20, 0, 0), 1, 1, 1), false, true, 0, &out));
    EXPECT_EQ(out, tbVector3());
}

TEST_F(ScreenWrapAreaTest, BoxQueriesByPlace) {
    struct Case {
        const char* what;
        tbVector3 centre;
        f32 halfHeight;
        bool forceEntering, forcePaused;
        int32 flags;
        bool wraps;
        tbVector3 offset;
    } const cases[] = {
        {"inside the room", {0, 0, 0}, 1, false, true, 0, false, {}},
        {"at the right edge", {20, 0, 0}, 1, false, true, 0, true, {-40, 0, 1}},
        {"at the left edge", {-20, 0, 0}, 1, false, true, 0, true, {40, 0, 1}},
        {"at the top", {0, 12, 0}, 1, false, true, 0, false, {}},  // the top area wraps nothing entering
        {"at the top, forced", {0, 12, 0}, 1, true, true, 0, true, {0, -24, 1}},
        {"in a corner: the vertical part wins", {20, -12, 0}, 1, false, true, 0, true, {0, 24, 2}},
        {"taller than the area", {20, 0, 0}, 13, false, false, ScreenWrapArea::kWrapFlag_WholeHeight, false, {}},
        {"as tall as the area", {20, 0, 0}, 11, false, true, ScreenWrapArea::kWrapFlag_WholeHeight, true, {-40, 0, 1}},
        {"bottom without forcing paused", {0, -12, 0}, 1, false, false, 0, false, {}},
    };
    m_top.SetWrapsEntering(false);
    m_bottom.SetWrapsPaused(false);
    for (const Case& c : cases) {
        tbVector3 out;
        EXPECT_EQ(ScreenWrapArea::WrapBox(tbShape(c.centre, 1, c.halfHeight, 1), c.forceEntering, c.forcePaused,
                                          c.flags, &out),
                  c.wraps)
            << c.what;
        EXPECT_EQ(out, c.offset) << c.what;
    }
}

TEST_F(ScreenWrapAreaTest, TurnedBoxesUseTheirOwnShape) {
    // A thin box turned by 45 degrees reaches the edge only with its corner.
    const tbShapeOrientedBox reaching(tbVector3(18.8f, 0, 0), tbVector3(2, 0.1f, 1),
                                      QuatFromAxisAngle(0.7853982f, tbVector3(0, 0, 1)));
    const tbShapeOrientedBox upright(tbVector3(18.8f, 0, 0), tbVector3(0.1f, 2, 1), tbQuaternion());
    tbVector3 out;
    EXPECT_TRUE(ScreenWrapArea::WrapOrientedBox(reaching, false, true, 0, &out));
    EXPECT_EQ(out, tbVector3(-40, 0, 1));
    EXPECT_FALSE(ScreenWrapArea::WrapOrientedBox(upright, false, true, 0, &out));
    m_right.SetActive(false);
    m_left.SetActive(false);
    EXPECT_FALSE(ScreenWrapArea::WrapOrientedBox(reaching, false, true, 0, &out));
}

}  // namespace

}  // namespace ScreenWrapAreaTests
