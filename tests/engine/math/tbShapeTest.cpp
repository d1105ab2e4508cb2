#include <gtest/gtest.h>

#include <cmath>

#include "math/tbQuaternion.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "math/tbShapeOrientedBox.h"
#include "math/tbShapeTriangle.h"

namespace tbShapeTests {

namespace {
const tbShape kUnit(tbVector3(0, 0, 0), 1, 1, 1);
}

TEST(tbShape, CornersAndSetters) {
    tbShape s = tbShapeFromCorners(tbVector3(-1, 2, 0), tbVector3(3, 6, 2));
    EXPECT_EQ(s.GetType(), tbShape::kShapeType_AABB);
    EXPECT_EQ(s.GetCenterRef(), tbVector3(1, 4, 1));
    EXPECT_EQ(s.GetHalfExtentsRef(), tbVector3(2, 2, 1));
    EXPECT_EQ(s.GetSize(), tbVector3(4, 4, 2));
    s.SetMin(tbVector3(1, 0, 0));
    EXPECT_EQ(s.GetMin(), tbVector3(1, 0, 0));
    EXPECT_EQ(s.GetMax(), tbVector3(3, 6, 2));
    s.SetMax(tbVector3(5, 6, 2));
    EXPECT_EQ(s.GetMin(), tbVector3(1, 0, 0));
    EXPECT_EQ(s.GetMax(), tbVector3(5, 6, 2));

    tbShape a, b;
    s.CopyTo(a, b);
    EXPECT_FALSE(a != s);
    EXPECT_FALSE(b != s);
    EXPECT_TRUE(kUnit != s);

    tbVector3 support;
    kUnit.GetSupportPoint(support, tbVector3(-1, 0, 2), 0.5f);
    EXPECT_EQ(support, tbVector3(-1.5f, 1.5f, 1.5f));  // a zero component counts as positive
}

TEST(tbShape, InclusiveContainmentAndOverlap) {
    EXPECT_TRUE(kUnit.ContainsPoint(tbVector3(1, 0, 0)));
    EXPECT_TRUE(kUnit.Contains(tbVector3(1, -1, 1)));
    EXPECT_FALSE(kUnit.ContainsPoint(tbVector3(1.001f, 0, 0)));

    const tbShape sharesFace(tbVector3(2, 0, 0), 1, 1, 1);
    EXPECT_TRUE(kUnit.Overlaps(sharesFace));
    const tbShape apart(tbVector3(2.01f, 0, 0), 1, 1, 1);
    EXPECT_FALSE(kUnit.Overlaps(apart));
    const tbShape deep(tbVector3(0, 0, 5), 1, 1, 1);
    EXPECT_FALSE(kUnit.Overlaps(deep));
    EXPECT_TRUE(kUnit.Overlaps2D(deep));

    EXPECT_TRUE(kUnit.ContainsShape(tbShape(tbVector3(0.5f, 0, 0), 0.5f, 1, 1)));
    EXPECT_FALSE(kUnit.ContainsShape(tbShape(tbVector3(0.5f, 0, 0), 0.6f, 1, 1)));
}

TEST(tbShape, IntersectMergeEncapsulateClosest) {
    tbShape out;
    kUnit.Intersect(out, tbShape(tbVector3(1.5f, 0, 0), 1, 1, 1));
    EXPECT_EQ(out.GetMin(), tbVector3(0.5f, -1, -1));
    EXPECT_EQ(out.GetMax(), tbVector3(1, 1, 1));
    kUnit.Intersect(out, tbShape(tbVector3(5, 0, 0), 1, 1, 1));
    EXPECT_LT(out.GetHalfExtentsRef().x, 0.0f);  // apart on x
    EXPECT_GT(out.GetHalfExtentsRef().y, 0.0f);

    tbShape m = kUnit;
    m.Merge(tbShape(tbVector3(5, 0, 0), 1, 1, 1));
    EXPECT_EQ(m.GetMin(), tbVector3(-1, -1, -1));
    EXPECT_EQ(m.GetMax(), tbVector3(6, 1, 1));
    m = kUnit;
    m.Encapsulate(tbVector3(0, -4, 0));
    EXPECT_EQ(m.GetMin(), tbVector3(-1, -4, -1));
    EXPECT_EQ(m.GetMax(), tbVector3(1, 1, 1));

    tbVector3 p;
    kUnit.ClosestPoint(p, tbVector3(0.5f, 3, -9));
    EXPECT_EQ(p, tbVector3(0.5f, 1, -1));
}

TEST(tbShape, IntersectsSegment) {
    struct Case {
        tbVector3 p0, p1;
        bool hit;
    };
    const Case cases[] = {
        {{-5, 0, 0}, {5, 0, 0}, true},    // straight through
        {{0, 0, 0}, {0.1f, 0, 0}, true},  // wholly inside
        {{-5, 2, 0}, {5, 2, 0}, false},   // passes above
        {{-3, 0, 0}, {0, 3, 0}, false},   // crosses the corner region diagonally outside
        {{-2, 0, 0}, {0, 2, 0}, true},    // clips the corner
        {{1, -3, 0}, {1, 3, 0}, true},    // grazes the face
    };
    for (const Case& c : cases)
        EXPECT_EQ(kUnit.IntersectsSegment(c.p0, c.p1), c.hit)
            << c.p0.x << "," << c.p0.y << " -> " << c.p1.x << "," << c.p1.y;
}

TEST(tbShape, EnclosesAnOrientedBox) {
    const tbShapeOrientedBox straight(tbVector3(1, 2, 0), tbVector3(2, 1, 0.5f), tbQuaternion());
    tbShape a, b;
    straight.CopyTo(a, b);
    EXPECT_EQ(a.GetCenterRef(), tbVector3(1, 2, 0));
    EXPECT_EQ(a.GetHalfExtentsRef(), tbVector3(2, 1, 0.5f));
    EXPECT_FALSE(a != b);

    // Turned a quarter: the extents swap. Turned an eighth: a unit square needs sqrt(2) on
    // both axes to stay inside its box.
    tbShape s;
    s.SetFromOrientedBox(
        tbShapeOrientedBox(tbVector3(), tbVector3(2, 1, 0), QuatFromAxisAngle(1.5707964f, tbVector3(0, 0, 1))));
    EXPECT_NEAR(s.GetHalfExtentsRef().x, 1.0f, 1e-6f);
    EXPECT_NEAR(s.GetHalfExtentsRef().y, 2.0f, 1e-6f);
    s.SetFromOrientedBox(
        tbShapeOrientedBox(tbVector3(), tbVector3(1, 1, 0), QuatFromAxisAngle(0.7853982f, tbVector3(0, 0, 1))));
    EXPECT_NEAR(s.GetHalfExtentsRef().x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(s.GetHalfExtentsRef().y, std::sqrt(2.0f), 1e-5f);
}

TEST(tbShape, AxisAlignedBoundsAreTheBoxItselfOrATurnedBoxsBoundsAndNothingElse) {
    tbShape out(tbVector3(9, 9, 9), 1, 1, 1);
    const tbShape plain(tbVector3(1, 2, 0), 3, 4, 0);
    ASSERT_TRUE(tbShape::GetAxisAlignedBounds(plain, &out));
    EXPECT_EQ(out.GetCenterRef().x, 1.0f);
    EXPECT_EQ(out.GetHalfExtentsRef().y, 4.0f);
    const tbShapeOrientedBox turned(tbVector3(5, 0, 0), tbVector3(2, 1, 0),
                                    QuatFromAxisAngle(1.5707964f, tbVector3(0, 0, 1)));
    ASSERT_TRUE(tbShape::GetAxisAlignedBounds(turned, &out));
    EXPECT_EQ(out.GetType(), tbShape::kShapeType_AABB);
    EXPECT_NEAR(out.GetCenterRef().x, 5.0f, 1e-6f);
    EXPECT_NEAR(out.GetHalfExtentsRef().x, 1.0f, 1e-6f);
    EXPECT_NEAR(out.GetHalfExtentsRef().y, 2.0f, 1e-6f);
    const tbShapeTriangle triangle(tbVector3(0, 0, 0), tbVector3(1, 0, 0), tbVector3(0, 1, 0));
    EXPECT_FALSE(tbShape::GetAxisAlignedBounds(triangle, &out));
    EXPECT_NEAR(out.GetCenterRef().x, 5.0f, 1e-6f) << "a refused shape leaves the result as it was";
}

TEST(tbShape, RandomPointsStayOnOrInTheBox) {
    tbRandom::Seed(1234);
    const tbShape box(tbVector3(10, 0, 0), 2, 3, 0);
    for (int i = 0; i < 300; ++i) {
        tbVector3 p, dir(5, 5, 5);
        box.RandomPoint(p, dir);
        EXPECT_TRUE(box.ContainsPoint(p));
        if (p != box.GetCenterRef()) {
            EXPECT_NEAR(dir.Length(), 1.0f, 1e-5f);
        }
    }

    const tbShape flatX(tbVector3(0, 0, 0), 0, 2, 3);
    const tbVector3 margin(0, 0, 0);
    bool sawY = false, sawZ = false;
    for (int i = 0; i < 300; ++i) {
        tbVector3 p, n;
        flatX.RandomSurfacePoint(margin, p, n);
        EXPECT_EQ(n.x, 0.0f);  // never an x face
        EXPECT_TRUE(flatX.ContainsPoint(p));
        sawY |= n.y != 0.0f;
        sawZ |= n.z != 0.0f;
        if (n.y != 0.0f) {
            EXPECT_EQ(std::fabs(p.y), 2.0f);
        }
        if (n.z != 0.0f) {
            EXPECT_EQ(std::fabs(p.z), 3.0f);
        }
    }
    EXPECT_TRUE(sawY && sawZ);

    // A box flat on y only picks x and z faces; one flat on z only x and y faces.
    for (int i = 0; i < 100; ++i) {
        tbVector3 p, n;
        tbShape(tbVector3(), 1, 0, 1).RandomSurfacePoint(margin, p, n);
        EXPECT_EQ(n.y, 0.0f);
        tbShape(tbVector3(), 1, 1, 0).RandomSurfacePoint(margin, p, n);
        EXPECT_EQ(n.z, 0.0f);
    }
}

}  // namespace tbShapeTests
