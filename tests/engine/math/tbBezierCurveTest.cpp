#include <gtest/gtest.h>

#include <cmath>

#include "math/tbBezierCurve.h"

namespace tbBezierCurveTests {

TEST(tbBezierCurve, EndsMidpointAndTangents) {
    const tbBezierCurve c(tbVector3(0, 0, 0), tbVector3(0, 3, 0), tbVector3(4, 3, 0), tbVector3(4, 0, 2));
    EXPECT_EQ(c.Evaluate(0.0f), tbVector3(0, 0, 0));
    EXPECT_EQ(c.Evaluate(1.0f), tbVector3(4, 0, 2));
    const tbVector3 mid = c.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(mid.x, 2.0f);
    EXPECT_FLOAT_EQ(mid.y, 2.25f);
    EXPECT_FLOAT_EQ(mid.z, 0.25f);

    EXPECT_EQ(c.Tangent(0.0f), tbVector3(0, 1, 0));
    const tbVector3 end = c.Tangent(1.0f);
    EXPECT_NEAR(end.y, -3.0f / std::sqrt(13.0f), 1e-6f);
    EXPECT_NEAR(end.z, 2.0f / std::sqrt(13.0f), 1e-6f);
}

TEST(tbBezierCurve, DegenerateCurveHasZeroTangent) {
    const tbBezierCurve c;
    EXPECT_EQ(c.Tangent(0.3f), tbVector3());
    EXPECT_EQ(c.Evaluate(0.3f), tbVector3());
}

}  // namespace tbBezierCurveTests
