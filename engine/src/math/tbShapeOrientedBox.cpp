#include "math/tbShapeOrientedBox.h"

#include <cstring>

#include "math/tbGeometry.h"
#include "math/tbMathUtil.h"
#include "math/tbQuaternion.h"

namespace {

const f32 kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Corner indices of each face, wound so that the two triangles (0, 1, 2) and (2, 3, 0)
// cover it.
const int32 kFaces[6][4] = {
    {1, 3, 7, 5},  // +x
    {0, 4, 6, 2},  // -x
    {2, 6, 7, 3},  // +y
    {0, 1, 5, 4},  // -y
    {4, 5, 7, 6},  // +z
    {0, 2, 3, 1},  // -z
};

f32 Component(const tbVector3& v, int32 i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

}  // namespace

tbShapeOrientedBox::tbShapeOrientedBox() {
    m_type = kShapeType_OrientedBox;
    std::memcpy(m_rotation, kIdentity, sizeof(m_rotation));
}

tbShapeOrientedBox::tbShapeOrientedBox(const tbVector3& center, const tbVector3& halfExtents,
                                       const tbQuaternion& rotation) {
    m_type = kShapeType_OrientedBox;
    m_center = center;
    m_halfExtents = halfExtents;
    tbQuaternion::ToMatrix(rotation, m_rotation);
}

tbShapeOrientedBox::tbShapeOrientedBox(const tbShapeOrientedBox& other) : tbShape(other) {
    std::memcpy(m_rotation, other.m_rotation, sizeof(m_rotation));
}

tbShapeOrientedBox& tbShapeOrientedBox::operator=(const tbShapeOrientedBox& other) {
    Assign(other);
    std::memcpy(m_rotation, other.m_rotation, sizeof(m_rotation));
    return *this;
}

void tbShapeOrientedBox::CopyTo(tbShape& a, tbShape& b) const {
    a.SetFromOrientedBox(*this);
    b.Assign(a);
}

void tbShapeOrientedBox::CopyTo(tbShapeOrientedBox& other) const { other = *this; }

void tbShapeOrientedBox::SetRotation(const f32 rotation[16]) { std::memcpy(m_rotation, rotation, sizeof(m_rotation)); }

tbVector3 tbShapeOrientedBox::GetAxis(int32 i) const {
    return tbVector3(m_rotation[i], m_rotation[4 + i], m_rotation[8 + i]);
}

void tbShapeOrientedBox::GetCorners(tbVector3 out[kCornerCount]) const {
    const tbVector3 ax = GetAxis(0) * m_halfExtents.x;
    const tbVector3 ay = GetAxis(1) * m_halfExtents.y;
    const tbVector3 az = GetAxis(2) * m_halfExtents.z;
    for (int32 i = 0; i < kCornerCount; ++i) {
        tbVector3 p = m_center;
        p += (i & 1) ? ax : ax * -1.0f;
        p += (i & 2) ? ay : ay * -1.0f;
        p += (i & 4) ? az : az * -1.0f;
        out[i] = p;
    }
}

void tbShapeOrientedBox::GetTriangles(tbVector3 out[kTrianglePointCount]) const {
    tbVector3 corners[kCornerCount];
    GetCorners(corners);
    int32 n = 0;
    for (const int32* face : kFaces) {
        out[n++] = corners[face[0]];
        out[n++] = corners[face[1]];
        out[n++] = corners[face[2]];
        out[n++] = corners[face[2]];
        out[n++] = corners[face[3]];
        out[n++] = corners[face[0]];
    }
}

bool tbShapeOrientedBox::IsValid() const {
    return !(m_halfExtents.x < 0.0f) && !(m_halfExtents.y < 0.0f) && !(m_halfExtents.z < 0.0f);
}

bool tbShapeOrientedBox::Overlaps(const tbShapeOrientedBox& other) const {
    tbVector3 a[3], b[3];
    for (int32 i = 0; i < 3; ++i) {
        a[i] = GetAxis(i);
        b[i] = other.GetAxis(i);
    }
    const tbVector3 t = other.m_center - m_center;

    // Each candidate axis L separates the boxes when the distance of the centres along it
    // exceeds the sum of the boxes' projected radii. Parallel axes give a zero cross
    // product, where both sides are 0 and the axis separates nothing.
    auto separates = [&](const tbVector3& axis) {
        f32 ra = 0.0f, rb = 0.0f;
        for (int32 i = 0; i < 3; ++i) {
            ra += Component(m_halfExtents, i) * AbsF(tbVector3::Dot(a[i], axis));
            rb += Component(other.m_halfExtents, i) * AbsF(tbVector3::Dot(b[i], axis));
        }
        return AbsF(tbVector3::Dot(t, axis)) > ra + rb;
    };

    for (int32 i = 0; i < 3; ++i) {
        if (separates(a[i])) return false;
    }
    for (int32 i = 0; i < 3; ++i) {
        if (separates(b[i])) return false;
    }
    for (int32 i = 0; i < 3; ++i) {
        for (int32 j = 0; j < 3; ++j) {
            if (separates(CrossProduct(a[i], b[j]))) return false;
        }
    }
    return true;
}
