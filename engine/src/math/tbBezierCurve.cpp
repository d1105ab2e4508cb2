#include "math/tbBezierCurve.h"

tbBezierCurve::tbBezierCurve(const tbVector3& p0, const tbVector3& p1, const tbVector3& p2, const tbVector3& p3)
    : m_points{p0, p1, p2, p3} {}

tbVector3 tbBezierCurve::Evaluate(float t) const {
    const float u = 1.0f - t;
    // Each weight is rounded to float before it scales its point, so results match across builds.
    const float w0 = u * u * u;
    const float w1 = 3.0f * t * u * u;
    const float w2 = 3.0f * t * t * u;
    const float w3 = t * t * t;
    return m_points[0] * w0 + m_points[1] * w1 + m_points[2] * w2 + m_points[3] * w3;
}

tbVector3 tbBezierCurve::Tangent(float t) const {
    const float u = 1.0f - t;
    const tbVector3 d = (m_points[1] - m_points[0]) * (3.0f * u * u) + (m_points[2] - m_points[1]) * (6.0f * t * u) +
                        (m_points[3] - m_points[2]) * (3.0f * t * t);
    tbVector3 unit;
    tbVector3::Normalize(d, unit);
    return unit;
}
