#pragma once

#include "math/tbVector3.h"

/// A cubic Bezier curve through four control points.
class tbBezierCurve {
public:
    tbBezierCurve() = default;
    tbBezierCurve(const tbVector3& p0, const tbVector3& p1, const tbVector3& p2, const tbVector3& p3);

    /// The point at t (0 is P0, 1 is P3).
    tbVector3 Evaluate(float t) const;
    /// The unit direction of travel at t; zero where the derivative vanishes.
    tbVector3 Tangent(float t) const;

    tbVector3 m_points[4];
};
