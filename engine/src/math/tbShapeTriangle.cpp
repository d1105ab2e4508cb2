#include "math/tbShapeTriangle.h"

#include "math/tbGeometry.h"

namespace {
// Below this a direction carries no usable heading; a fixed diagonal stands in for it.
constexpr f32 kMinDirectionLengthSquared = 1.0f / 70368744177664.0f;  // 2^-46

bool SameSide(const tbVector3& p, const tbVector3& opposite, const tbVector3& a, const tbVector3& b) {
    const tbVector3 edge = b - a;
    const tbVector3 c1 = CrossProduct(edge, p - a);
    const tbVector3 c2 = CrossProduct(edge, opposite - a);
    return tbVector3::Dot(c1, c2) >= 0.0f;
}
}  // namespace

tbShapeTriangle::tbShapeTriangle() { m_type = kShapeType_Triangle; }

tbShapeTriangle::tbShapeTriangle(const tbVector3& a, const tbVector3& b, const tbVector3& c) {
    m_type = kShapeType_Triangle;
    m_vertices[0] = a;
    m_vertices[1] = b;
    m_vertices[2] = c;
}

tbVector3 tbShapeTriangle::Support(const tbVector3& direction, f32 radius) const {
    int32 best = 0;
    f32 bestDot = tbVector3::Dot(m_vertices[0], direction);
    for (int32 i = 1; i < 3; ++i) {
        const f32 d = tbVector3::Dot(m_vertices[i], direction);
        if (d > bestDot) {
            bestDot = d;
            best = i;
        }
    }
    tbVector3 p = m_vertices[best];
    if (radius != 0.0f) {
        tbVector3 dir = direction;
        if (dir.LengthSquared() < kMinDirectionLengthSquared) dir = tbVector3(-1.0f, -1.0f, -1.0f);
        p += dir * radius;
    }
    return p;
}

void tbShapeTriangle::GetSupportPoint(tbVector3& out, const tbVector3& direction, f32 margin) const {
    out = Support(direction, margin) - GetBounds().GetCenterRef();
}

tbShape tbShapeTriangle::GetBounds() const {
    const tbVector3& a = m_vertices[0];
    const tbVector3& b = m_vertices[1];
    const tbVector3& c = m_vertices[2];
    const tbVector3 lo = tbVector3::Min(a, tbVector3::Min(b, c));
    const tbVector3 hi = tbVector3::Max(a, tbVector3::Max(b, c));
    const tbVector3 centroid((a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f, (a.z + b.z + c.z) / 3.0f);
    const tbVector3 half = (hi - lo) * 0.5f;
    return tbShape(centroid, half.x, half.y, half.z);
}

void tbShapeTriangle::CopyTo(tbShape& a, tbShape& b) const {
    const tbShape bounds = GetBounds();
    a.Assign(bounds);
    b.Assign(bounds);
}

bool tbShapeTriangle::Contains(const tbVector3& point) const {
    const tbVector3& a = m_vertices[0];
    const tbVector3& b = m_vertices[1];
    const tbVector3& c = m_vertices[2];
    return SameSide(point, c, a, b) && SameSide(point, a, b, c) && SameSide(point, b, c, a);
}
