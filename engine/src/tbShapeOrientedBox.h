#pragma once

#include "tbShape.h"
#include "tbTypes.h"

struct tbQuaternion;

/// A box turned by a rotation; the first three columns of the rotation are its axes.
class tbShapeOrientedBox : public tbShape {
public:
    tbShapeOrientedBox();
    tbShapeOrientedBox(const tbVector3& center, const tbVector3& halfExtents, const tbQuaternion& rotation);
    tbShapeOrientedBox(const tbShapeOrientedBox& other);
    tbShapeOrientedBox& operator=(const tbShapeOrientedBox& other);

    /// Writes the enclosing axis-aligned box into a, then copies a into b.
    void CopyTo(tbShape& a, tbShape& b) const override;

    /// The 4 x 4 rotation in row order.
    const f32* GetRotation() const { return m_rotation; }
    void SetRotation(const f32 rotation[16]);

private:
    f32 m_rotation[16];
};
