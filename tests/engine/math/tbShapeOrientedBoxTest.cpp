#include <gtest/gtest.h>

#include <cmath>

#include "math/tbGeometry.h"
#include "math/tbQuaternion.h"
#include "math/tbShape.h"
#include "math/tbShapeOrientedBox.h"
#include "math/tbShapeTriangle.h"

namespace tbShapeOrientedBoxTests {

namespace {

const tbVector3 kZAxis(0, 0, 1);
constexpr f32 kQuarter = 1.5707964f;
constexpr f32 kEighth = 0.7853982f;

tbShapeOrientedBox Box(tbVector3 c, tbVector3 h, f32 angleZ = 0.0f, tbVector3 axis = kZAxis) {
    return tbShapeOrientedBox(c, h, QuatFromAxisAngle(angleZ, axis));
}

void ExpectNear(const tbVector3& a, const tbVector3& b, f32 eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(tbShapeOrientedBox, SeparatingAxisCases) {
    const tbVector3 unit(1, 1, 1);
    const tbVector3 flat(2, 0.25f, 1);
    struct Case {
        const char* what;
        tbShapeOrientedBox a, b;
        bool overlap;
    };
    const Case cases[] = {
        {"same place", Box({0, 0, 0}, unit), Box({0, 0, 0}, unit), true},
        {"faces touch exactly", Box({0, 0, 0}, unit), Box({2, 0, 0}, unit), true},
        {"apart by a hair on x", Box({0, 0, 0}, unit), Box({2.0001f, 0, 0}, unit), false},
        {"apart on z only", Box({0, 0, 0}, unit), Box({0, 0, 2.5f}, unit), false},
        // An eighth turn reaches sqrt(2) along x: 1 + 1.414 > 2.4, so they meet ...
        {"turned corner reaches in", Box({0, 0, 0}, unit), Box({2.4f, 0, 0}, unit, kEighth), true},
        // ... and 1 + 1.414 < 2.45 leaves a gap along A's face axis.
        {"turned corner falls short", Box({0, 0, 0}, unit), Box({2.45f, 0, 0}, unit, kEighth), false},
        // Both turned an eighth about z and offset diagonally: only the rotated face axis
        // separates them; the world axes' projections overlap.
        {"gap only along a turned face axis", Box({0, 0, 0}, flat, kEighth), Box({-0.45f, 0.45f, 0}, flat, kEighth),
         false},
        {"same, closer", Box({0, 0, 0}, flat, kEighth), Box({-0.3f, 0.3f, 0}, flat, kEighth), true},
        // A bar turned about y against one turned about x: the edges cross in 3D with a
        // gap only an edge-edge cross axis finds.
        {"edge against edge, apart", Box({0, 0, 0}, {2, 0.1f, 0.1f}, kEighth, {0, 1, 0}),
         Box({0, 0, 0.6f}, {0.1f, 2, 0.1f}, kEighth, {1, 0, 0}), false},
        {"edge against edge, crossing", Box({0, 0, 0}, {2, 0.1f, 0.1f}, kEighth, {0, 1, 0}),
         Box({0, 0, 0.1f}, {0.1f, 2, 0.1f}, kEighth, {1, 0, 0}), true},
        {"thin inside thick", Box({0, 0, 0}, {5, 5, 5}), Box({1, 1, 1}, {0, 0, 0}, 0.3f), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlap) << c.what;
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlap) << c.what << " (swapped)";
    }
}

TEST(tbShapeOrientedBox, AxisAlignedBoxAgainstOrientedBox) {
    const tbShape aabb(tbVector3(0, 0, 0), 1, 1, 1);
    EXPECT_TRUE(aabb.OverlapsOriented(Box({2, 0, 0}, {1, 1, 1})));  // shared face
    EXPECT_TRUE(aabb.OverlapsOriented(Box({2.4f, 0, 0}, {1, 1, 1}, kEighth)));
    EXPECT_FALSE(aabb.OverlapsOriented(Box({2.45f, 0, 0}, {1, 1, 1}, kEighth)));
    // The axis-aligned box's own rotation is identity whatever it was built from.
    EXPECT_FALSE(tbShape(tbVector3(0, 3, 0), 1, 1, 1).OverlapsOriented(Box({0, 0, 0}, {3, 0.5f, 1}, kEighth)));
}

TEST(tbShapeOrientedBox, CornersTrianglesAndValidity) {
    const tbShapeOrientedBox box = Box({1, 2, 3}, {2, 1, 0.5f}, kQuarter);
    tbVector3 corners[tbShapeOrientedBox::kCornerCount];
    box.GetCorners(corners);
    // A quarter turn about z maps the box's x axis onto world y.
    ExpectNear(box.GetAxis(0), {0, 1, 0});
    ExpectNear(corners[0], {1 + 1, 2 - 2, 3 - 0.5f});
    ExpectNear(corners[7], {1 - 1, 2 + 2, 3 + 0.5f});
    tbShape enclosing;
    enclosing.SetFromOrientedBox(box);
    for (const tbVector3& p : corners) {
        EXPECT_NEAR(std::fabs(p.x - 1), 1.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(p.y - 2), 2.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(p.z - 3), 0.5f, 1e-5f);
    }

    // The 12 triangles cover the six faces: each face's two triangles share its normal,
    // pointing away from the centre, and together they span the face's area.
    tbVector3 tris[tbShapeOrientedBox::kTrianglePointCount];
    box.GetTriangles(tris);
    f32 area = 0.0f;
    for (int i = 0; i < 36; i += 3) {
        const tbVector3 n = CrossProduct(tris[i + 1] - tris[i], tris[i + 2] - tris[i]);
        const tbVector3 mid = (tris[i] + tris[i + 1] + tris[i + 2]) * (1.0f / 3.0f);
        EXPECT_GT(tbVector3::Dot(n, mid - box.GetCenterRef()), 0.0f) << "triangle " << i / 3;
        area += 0.5f * n.Length();
    }
    // 2 (4 x 2 + 4 x 1 + 2 x 1) = 28
    EXPECT_NEAR(area, 28.0f, 1e-4f);

    EXPECT_TRUE(box.IsValid());
    EXPECT_TRUE(Box({0, 0, 0}, {0, 0, 0}).IsValid());
    EXPECT_FALSE(Box({0, 0, 0}, {1, -0.1f, 1}).IsValid());

    tbShapeOrientedBox copy;
    box.CopyTo(copy);
    EXPECT_EQ(copy.GetType(), tbShape::kShapeType_OrientedBox);
    ExpectNear(copy.GetAxis(0), box.GetAxis(0));
    EXPECT_EQ(copy.GetHalfExtentsRef(), box.GetHalfExtentsRef());
}

TEST(tbShapeTriangle, SupportBoundsAndContains) {
    const tbShapeTriangle tri(tbVector3(0, 0, 0), tbVector3(4, 0, 0), tbVector3(0, 2, 0));
    EXPECT_EQ(tri.GetType(), tbShape::kShapeType_Triangle);

    EXPECT_EQ(tri.Support(tbVector3(1, 0, 0), 0), tbVector3(4, 0, 0));
    EXPECT_EQ(tri.Support(tbVector3(0, 1, 0), 0), tbVector3(0, 2, 0));
    // Ties keep the earlier vertex: straight down, vertices 0 and 1 are level.
    EXPECT_EQ(tri.Support(tbVector3(0, -1, 0), 0), tbVector3(0, 0, 0));
    EXPECT_EQ(tri.Support(tbVector3(1, 2, 0), 0), tbVector3(4, 0, 0));  // 4 = 4: vertex 1 first
    EXPECT_EQ(tri.Support(tbVector3(0, 1, 0), 0.5f), tbVector3(0, 2.5f, 0));
    // A vanishing direction is replaced by the diagonal (-1, -1, -1).
    EXPECT_EQ(tri.Support(tbVector3(0, 0, 0), 0.5f), tbVector3(-0.5f, -0.5f, -0.5f));

    const tbShape bounds = tri.GetBounds();
    ExpectNear(bounds.GetCenterRef(), {4.0f / 3.0f, 2.0f / 3.0f, 0});
    EXPECT_EQ(bounds.GetHalfExtentsRef(), tbVector3(2, 1, 0));
    tbShape a, b;
    tri.CopyTo(a, b);
    EXPECT_FALSE(a != bounds);
    EXPECT_FALSE(b != bounds);

    struct Case {
        tbVector3 p;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0, 0}, true},       {{4, 0, 0}, true},      {{0, 2, 0}, true},  // its own vertices
        {{2, 1, 0}, true},                                                   // on the long edge
        {{1, 0.5f, 0}, true},    {{2, 1.01f, 0}, false}, {{-0.01f, 1, 0}, false},
        {{1, -0.01f, 0}, false}, {{5, 0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(tri.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    // Winding does not matter.
    const tbShapeTriangle flipped(tbVector3(0, 2, 0), tbVector3(4, 0, 0), tbVector3(0, 0, 0));
    EXPECT_TRUE(flipped.Contains(tbVector3(1, 0.5f, 0)));
    EXPECT_FALSE(flipped.Contains(tbVector3(3, 3, 0)));
}

TEST(tbGeometry, SegmentAndVectorHelpers) {
    const tbVector3 a(0, 0, 0), b(4, 0, 0);
    EXPECT_EQ(ClosestPointOnSegment(a, b, tbVector3(-3, 1, 0)), a);
    EXPECT_EQ(ClosestPointOnSegment(a, b, tbVector3(9, -2, 0)), b);
    EXPECT_EQ(ClosestPointOnSegment(a, b, tbVector3(1.5f, 7, 0)), tbVector3(1.5f, 0, 0));
    // A zero-length segment is its end point, never NaN.
    EXPECT_EQ(ClosestPointOnSegment(b, b, tbVector3(1, 1, 1)), b);
    EXPECT_EQ(DistanceToSegment(a, b, tbVector3(2, 3, 0)), 3.0f);

    const tbVector3 fallback(0, 0, 7);
    EXPECT_EQ(NormalizedCross(tbVector3(2, 0, 0), tbVector3(0, 3, 0), fallback), tbVector3(0, 0, 1));
    EXPECT_EQ(NormalizedCross(tbVector3(2, 0, 0), tbVector3(-4, 0, 0), fallback), fallback);
    ExpectNear(PerpendicularInPlane(tbVector3(1, 0, 0), tbVector3(1, 1, 0), fallback), {0, -1, 0});

    EXPECT_FLOAT_EQ(FloatModulo(7.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(FloatModulo(-0.5f, 2.0f), 1.5f);  // the sign of b, not of a
    EXPECT_FLOAT_EQ(FloatModulo(0.5f, -2.0f), -1.5f);
}

TEST(tbGeometry, MatrixToQuaternionRoundTrips) {
    // One rotation per branch: trace > 0, and each of x, y, z as the largest diagonal.
    const tbQuaternion rotations[] = {
        QuatFromAxisAngle(0.3f, tbVector3(0, 0, 1)),
        QuatFromAxisAngle(3.0f, tbVector3(1, 0, 0)),
        QuatFromAxisAngle(3.0f, tbVector3(0, 1, 0)),
        QuatFromAxisAngle(3.0f, tbVector3(0, 0, 1)),
        QuatFromAxisAngle(2.5f, tbVector3(0.48f, 0.6f, 0.64f)),
    };
    for (const tbQuaternion& q : rotations) {
        f32 m[16];
        tbQuaternion::ToMatrix(q, m);
        const tbQuaternion r = MatrixToQuaternion(m);
        // q and -q are the same rotation.
        const f32 sign = (r.w * q.w + r.x * q.x + r.y * q.y + r.z * q.z) < 0.0f ? -1.0f : 1.0f;
        EXPECT_NEAR(r.w * sign, q.w, 1e-5f);
        EXPECT_NEAR(r.x * sign, q.x, 1e-5f);
        EXPECT_NEAR(r.y * sign, q.y, 1e-5f);
        EXPECT_NEAR(r.z * sign, q.z, 1e-5f);
    }
}

}  // namespace tbShapeOrientedBoxTests
