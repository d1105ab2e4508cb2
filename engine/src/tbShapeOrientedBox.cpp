#include "tbShapeOrientedBox.h"

#include <cstring>

#include "tbQuaternion.h"

namespace {
const f32 kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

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

void tbShapeOrientedBox::SetRotation(const f32 rotation[16]) {
    std::memcpy(m_rotation, rotation, sizeof(m_rotation));
}
