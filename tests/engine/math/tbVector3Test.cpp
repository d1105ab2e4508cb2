#include <gtest/gtest.h>

#include <cmath>

#include "math/tbGeometry.h"
#include "math/tbMathUtil.h"
#include "math/tbQuaternion.h"
#include "math/tbVector3.h"

namespace tbVector3Tests {

TEST(tbVector3, LengthsDistancesAndNormalize) {
    const tbVector3 v(3.0f, 4.0f, 12.0f);
    EXPECT_EQ(v.LengthSquared(), 169.0f);
    EXPECT_EQ(tbVector3::LengthOf(v), 13.0f);
    EXPECT_EQ(Vec3Distance(v, tbVector3(3.0f, 4.0f, 0.0f)), 12.0f);
    EXPECT_EQ(tbVector3::Dot(v, tbVector3(1.0f, 1.0f, 1.0f)), 19.0f);

    tbVector3 out(7.0f, 7.0f, 7.0f);
    EXPECT_EQ(tbVector3::Normalize(tbVector3(), out), 0.0f);
    EXPECT_EQ(out, tbVector3(7.0f, 7.0f, 7.0f));  // zero vector leaves out alone
    EXPECT_EQ(tbVector3::Normalize(tbVector3(0.0f, -2.0f, 0.0f), out), 2.0f);
    EXPECT_EQ(out, tbVector3(0.0f, -1.0f, 0.0f));

    tbVector3 copy(1.0f, 1.0f, 1.0f);
    Vec3Normalize(tbVector3(), copy);
    EXPECT_EQ(copy, tbVector3());  // the copy happens before the length test

    EXPECT_EQ(tbVector3::Min(tbVector3(1, 5, -1), tbVector3(2, 3, -4)), tbVector3(1, 3, -4));
    EXPECT_EQ(tbVector3::Max(tbVector3(1, 5, -1), tbVector3(2, 3, -4)), tbVector3(2, 5, -1));
    tbVector3 sum;
    tbVector3::AddScalar(tbVector3(1, 2, 3), 0.5f, sum);
    EXPECT_EQ(sum, tbVector3(1.5f, 2.5f, 3.5f));
}

TEST(tbMathUtil, ScalarHelpers) {
    struct Case {
        f32 a, b, v;
        bool between;
    };
    const Case cases[] = {{5, 1, 3, true}, {1, 5, 3, true}, {1, 5, 5, true}, {1, 5, 0.5f, false}, {5, 1, 6, false}};
    for (const Case& c : cases) EXPECT_EQ(IsBetween(c.a, c.b, c.v), c.between) << c.a << " " << c.b << " " << c.v;

    EXPECT_EQ(ClampF(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(ClampF(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(ClampF(0.5f, 2.0f, 1.0f), 2.0f);  // an inverted range gives min
    EXPECT_TRUE(StrEqual("abc", "abc"));
    EXPECT_FALSE(StrEqual("abc", "abd"));

    f32 value = 0.0f;
    EXPECT_FALSE(ApproachValue(value, 0.5f, 1.0f));
    EXPECT_EQ(value, 0.5f);
    EXPECT_TRUE(ApproachValue(value, 0.5f, 1.0f));
    EXPECT_EQ(value, 1.0f);
    value = 1.0f;
    EXPECT_TRUE(ApproachValue(value, -0.75f, 0.5f));  // overshoot downward lands on target
    EXPECT_EQ(value, 0.5f);
}

TEST(tbMathUtil, Colours) {
    EXPECT_EQ(LerpColor(0x00000000u, 0xFFFFFFFFu, 0.5f), 0x7F7F7F7Fu);
    EXPECT_EQ(LerpColor(0xFF0000FFu, 0x00FF0000u, 0.0f), 0xFF0000FFu);
    f32 f[4];
    tbColorToFloats(0xFF000033u, f);
    EXPECT_FLOAT_EQ(f[0], 0.2f);
    EXPECT_EQ(f[1], 0.0f);
    EXPECT_EQ(f[3], 1.0f);
}

TEST(tbQuaternion, QuarterTurnAboutZ) {
    const tbQuaternion q = QuatFromAxisAngle(1.5707964f, tbVector3(0, 0, 1));
    const tbVector3 r = tbQuaternion::Rotate(q, tbVector3(1, 0, 0));
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);
    f32 m[16];
    tbQuaternion::ToMatrix(tbQuaternion(), m);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
}

TEST(tbGeometry, Segments) {
    tbVector3 p;
    f32 s = -1.0f;
    EXPECT_TRUE(
        IntersectSegments2D(tbVector3(0, 0, 0), tbVector3(2, 2, 0), tbVector3(0, 2, 0), tbVector3(2, 0, 0), p, s));
    EXPECT_EQ(p, tbVector3(1, 1, 0));
    EXPECT_EQ(s, 0.5f);
    EXPECT_FALSE(
        IntersectSegments2D(tbVector3(0, 0, 0), tbVector3(1, 0, 0), tbVector3(0, 1, 0), tbVector3(1, 1, 0), p, s));
    EXPECT_FALSE(
        IntersectSegments2D(tbVector3(0, 0, 0), tbVector3(1, 1, 0), tbVector3(3, 0, 0), tbVector3(3, 5, 0), p, s));
    // Touching at an end point counts.
    EXPECT_TRUE(
        IntersectSegments2D(tbVector3(0, 0, 0), tbVector3(1, 0, 0), tbVector3(1, -1, 0), tbVector3(1, 1, 0), p, s));

    const tbSegmentsClosest closest =
        ClosestPointSegmentSegment(tbVector3(0, 0, 0), tbVector3(4, 0, 0), tbVector3(1, 1, 0), tbVector3(1, 3, 0));
    EXPECT_EQ(closest.point, tbVector3(1, 0, 0));
    EXPECT_EQ(closest.s, 0.25f);
    EXPECT_EQ(closest.t, 0.0f);

    const tbVector3 a(0, 0, 0), b(4, 0, 0);
    EXPECT_EQ(ClosestPointOnSegment(a, b, tbVector3(-3, 1, 0)), a);
    EXPECT_EQ(ClosestPointOnSegment(a, b, tbVector3(9, 1, 0)), b);
    EXPECT_EQ(ClosestPointOnSegment(a, b, tbVector3(2, 5, 0)), tbVector3(2, 0, 0));
    EXPECT_EQ(DistanceToSegment(a, b, tbVector3(2, 5, 0)), 5.0f);
    // A zero-length segment is its end point, not NaN.
    EXPECT_EQ(ClosestPointOnSegment(b, b, tbVector3(4, 3, 0)), b);
    EXPECT_EQ(DistanceToSegment(b, b, tbVector3(4, 3, 0)), 3.0f);
}

}  // namespace tbVector3Tests
