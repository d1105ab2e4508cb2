#include "math/tbShape.h"

#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShapeOrientedBox.h"

tbShape::tbShape(const tbVector3& center, f32 hx, f32 hy, f32 hz) : m_center(center), m_halfExtents(hx, hy, hz) {}

tbShape::tbShape(const tbShape& other) { Assign(other); }

tbShape& tbShape::operator=(const tbShape& other) {
    Assign(other);
    return *this;
}

tbShape tbShapeFromCorners(const tbVector3& min, const tbVector3& max) {
    tbShape shape;
    shape.SetFromCorners(min, max);
    return shape;
}

void tbShape::Assign(const tbShape& other) {
    m_type = other.m_type;
    m_center = other.m_center;
    m_halfExtents = other.m_halfExtents;
}

void tbShape::GetSupportPoint(tbVector3& out, const tbVector3& direction, f32 margin) const {
    const f32 x = m_halfExtents.x + margin;
    const f32 y = m_halfExtents.y + margin;
    const f32 z = m_halfExtents.z + margin;
    out = tbVector3(direction.x < 0.0f ? -x : x, direction.y < 0.0f ? -y : y, direction.z < 0.0f ? -z : z);
}

void tbShape::CopyTo(tbShape& a, tbShape& b) const {
    a.Assign(*this);
    b.Assign(*this);
}

void tbShape::SetFromCorners(const tbVector3& min, const tbVector3& max) {
    m_center = (min + max) * 0.5f;
    m_halfExtents = (max - min) * 0.5f;
}

void tbShape::SetMin(const tbVector3& p) { SetFromCorners(p, GetMax()); }

void tbShape::SetMax(const tbVector3& p) { SetFromCorners(GetMin(), p); }

void tbShape::SetFromOrientedBox(const tbShapeOrientedBox& box) {
    // World extent on axis j is the sum of each box axis' reach along j; the axes are the
    // rotation's columns. Summing the absolute reaches keeps a turned box fully enclosed.
    const f32* r = box.GetRotation();
    const tbVector3& h = box.GetHalfExtentsRef();
    f32 out[3];
    for (int j = 0; j < 3; ++j) {
        out[j] = AbsF(h.x * r[j * 4 + 0]) + AbsF(h.y * r[j * 4 + 1]) + AbsF(h.z * r[j * 4 + 2]);
    }
    m_center = box.GetCenterRef();
    m_halfExtents = tbVector3(out[0], out[1], out[2]);
}

bool tbShape::GetAxisAlignedBounds(const tbShape& box, tbShape* out) {
    if (box.GetType() == kShapeType_AABB) {
        *out = box;
        return true;
    }
    if (box.GetType() != kShapeType_OrientedBox) return false;
    out->SetFromOrientedBox(static_cast<const tbShapeOrientedBox&>(box));
    return true;
}

void tbShape::Intersect(tbShape& out, const tbShape& other) const {
    out.SetFromCorners(tbVector3::Max(GetMin(), other.GetMin()), tbVector3::Min(GetMax(), other.GetMax()));
}

void tbShape::Merge(const tbShape& other) {
    SetFromCorners(tbVector3::Min(GetMin(), other.GetMin()), tbVector3::Max(GetMax(), other.GetMax()));
}

void tbShape::Encapsulate(const tbVector3& p) {
    SetFromCorners(tbVector3::Min(GetMin(), p), tbVector3::Max(GetMax(), p));
}

void tbShape::ClosestPoint(tbVector3& out, const tbVector3& p) const {
    const tbVector3 lo = GetMin();
    const tbVector3 hi = GetMax();
    out = tbVector3(ClampF(p.x, lo.x, hi.x), ClampF(p.y, lo.y, hi.y), ClampF(p.z, lo.z, hi.z));
}

bool tbShape::ContainsPoint(const tbVector3& p) const {
    return AbsF(m_center.x - p.x) <= m_halfExtents.x && AbsF(m_center.y - p.y) <= m_halfExtents.y &&
           AbsF(m_center.z - p.z) <= m_halfExtents.z;
}

bool tbShape::ContainsShape(const tbShape& other) const {
    return ContainsPoint(other.GetMin()) && ContainsPoint(other.GetMax());
}

bool tbShape::Overlaps(const tbShape& other) const {
    return Overlaps2D(other) && AbsF(m_center.z - other.m_center.z) <= m_halfExtents.z + other.m_halfExtents.z;
}

bool tbShape::Overlaps2D(const tbShape& other) const {
    return AbsF(m_center.x - other.m_center.x) <= m_halfExtents.x + other.m_halfExtents.x &&
           AbsF(m_center.y - other.m_center.y) <= m_halfExtents.y + other.m_halfExtents.y;
}

bool tbShape::OverlapsOriented(const tbShapeOrientedBox& box) const {
    tbShapeOrientedBox self;
    self.SetCenter(m_center);
    self.SetHalfExtents(m_halfExtents);
    return self.Overlaps(box);
}

bool tbShape::IntersectsSegment(const tbVector3& p0, const tbVector3& p1) const {
    const tbVector3 m = (p0 + p1) * 0.5f - m_center;
    const tbVector3 w = (p1 - p0) * 0.5f;
    const tbVector3 aw(AbsF(w.x), AbsF(w.y), AbsF(w.z));
    const tbVector3& h = m_halfExtents;
    if (AbsF(m.x) > h.x + aw.x) return false;
    if (AbsF(m.y) > h.y + aw.y) return false;
    if (AbsF(m.z) > h.z + aw.z) return false;
    if (AbsF(m.y * w.z - m.z * w.y) > h.y * aw.z + h.z * aw.y) return false;
    if (AbsF(m.z * w.x - m.x * w.z) > h.x * aw.z + h.z * aw.x) return false;
    if (AbsF(m.x * w.y - m.y * w.x) > h.x * aw.y + h.y * aw.x) return false;
    return true;
}

bool tbShape::operator!=(const tbShape& other) const {
    return m_center != other.m_center || m_halfExtents != other.m_halfExtents;
}

void tbShape::RandomPoint(tbVector3& point, tbVector3& direction) const {
    tbVector3 offset;
    offset.z = tbRandom::Range(-m_halfExtents.z, m_halfExtents.z);
    offset.y = tbRandom::Range(-m_halfExtents.y, m_halfExtents.y);
    offset.x = tbRandom::Range(-m_halfExtents.x, m_halfExtents.x);
    point = m_center + offset;
    tbVector3::Normalize(offset, direction);
}

void tbShape::RandomSurfacePoint(const tbVector3& margin, tbVector3& point, tbVector3& normal) const {
    const tbVector3& h = m_halfExtents;
    const f32 u1 = 2.0f * tbRandom::Float(1.0f) - 1.0f;
    const f32 u2 = 2.0f * tbRandom::Float(1.0f) - 1.0f;

    // Faces: 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z. A zero extent removes that axis' faces.
    uint32 face;
    if (h.x == 0.0f) {
        face = tbRandom::Next() % 4 + 2;
    } else if (h.y == 0.0f) {
        if (tbRandom::Next() & 1u)
            face = tbRandom::Next() % 2;
        else
            face = tbRandom::Next() % 2 + 4;
    } else if (h.z == 0.0f) {
        face = tbRandom::Next() % 4;
    } else {
        face = tbRandom::Next() % 6;
    }

    const f32 sign = (face & 1u) ? -1.0f : 1.0f;
    tbVector3 offset;
    switch (face) {
        case 0:
        case 1:
            offset = tbVector3(sign * (h.x + tbRandom::Range(-margin.x, margin.x)), u1 * (margin.y + h.y),
                               u2 * (margin.z + h.z));
            normal = tbVector3(sign, 0.0f, 0.0f);
            break;
        case 2:
        case 3:
            offset = tbVector3(u1 * (margin.x + h.x), sign * (h.y + tbRandom::Range(-margin.y, margin.y)),
                               u2 * (margin.z + h.z));
            normal = tbVector3(0.0f, sign, 0.0f);
            break;
        default:
            offset = tbVector3(u1 * (margin.x + h.x), u2 * (margin.y + h.y),
                               sign * (h.z + tbRandom::Range(-margin.z, margin.z)));
            normal = tbVector3(0.0f, 0.0f, sign);
            break;
    }
    point = m_center + offset;
}
