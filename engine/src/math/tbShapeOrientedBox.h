#pragma once

#include "core/tbTypes.h"
#include "math/tbShape.h"

struct tbQuaternion;

/// A box turned by a rotation; the first three columns of the rotation are its axes.
/// Combat and emission shapes use it, and debug views draw it through its triangles.
class tbShapeOrientedBox : public tbShape {
public:
    static constexpr int32 kCornerCount = 8;
    static constexpr int32 kTrianglePointCount = 36;

    /// An unrotated box (identity rotation) at the origin with no extent.
    tbShapeOrientedBox();
    tbShapeOrientedBox(const tbVector3& center, const tbVector3& halfExtents, const tbQuaternion& rotation);
    tbShapeOrientedBox(const tbShapeOrientedBox& other);
    tbShapeOrientedBox& operator=(const tbShapeOrientedBox& other);

    /// Writes the enclosing axis-aligned box into a, then copies a into b.
    void CopyTo(tbShape& a, tbShape& b) const override;
    /// A full copy of this box, rotation included.
    void CopyTo(tbShapeOrientedBox& other) const;

    /// The 4 x 4 rotation in row order.
    const f32* GetRotation() const { return m_rotation; }
    /// Copies a 4 x 4 rotation in row order; only its upper 3 x 3 turns the box.
    void SetRotation(const f32 rotation[16]);
    /// Axis i (0, 1, 2) of the box: column i of the rotation.
    tbVector3 GetAxis(int32 i) const;

    /// centre +- ex axisX +- ey axisY +- ez axisZ. Bit 0 of the index picks the sign on x,
    /// bit 1 on y, bit 2 on z (set = plus).
    void GetCorners(tbVector3 out[kCornerCount]) const;
    /// The 12 triangles of the six faces, two per face, three points each.
    void GetTriangles(tbVector3 out[kTrianglePointCount]) const;

    /// No half extent is negative.
    bool IsValid() const;

    /// Separating-axis test over the 3 face axes of each box and their 9 cross products.
    /// Boxes whose projections just touch overlap.
    bool Overlaps(const tbShapeOrientedBox& other) const;

private:
    f32 m_rotation[16];
};
