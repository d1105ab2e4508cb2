#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbShapeOrientedBox;

/// Axis-aligned box: the trigger, view, spawn and hit area of the whole game. Every
/// boundary test is inclusive: a point on a face is inside, boxes that touch overlap.
class tbShape {
public:
    static constexpr s32 kShapeType_AABB = 1;
    static constexpr s32 kShapeType_OrientedBox = 2;
    static constexpr s32 kShapeType_Triangle = 6;

    tbShape() = default;
    /// A box from its centre and half extents (half the width, height and depth).
    tbShape(const tbVector3& center, f32 hx, f32 hy, f32 hz);
    tbShape(const tbShape& other);
    tbShape& operator=(const tbShape& other);
    virtual ~tbShape() = default;

    /// Per axis: half extent plus margin, signed like the direction (zero counts as positive).
    virtual void GetSupportPoint(tbVector3& out, const tbVector3& direction, f32 margin) const;
    /// Writes this shape's type, centre and half extents into both shapes.
    virtual void CopyTo(tbShape& a, tbShape& b) const;

    /// Copies type, centre and half extents (a derived shape's own fields stay as they are).
    void Assign(const tbShape& other);

    /// A kShapeType_ value: kShapeType_AABB for a plain box, a derived shape's own otherwise.
    s32 GetType() const { return m_type; }
    void SetCenter(const tbVector3& c) { m_center = c; }
    void SetHalfExtents(const tbVector3& h) { m_halfExtents = h; }
    /// Centre and half extents from two corners; min must not exceed max on any axis.
    void SetFromCorners(const tbVector3& min, const tbVector3& max);
    /// Moves the min corner to p, keeping the max corner.
    void SetMin(const tbVector3& p);
    /// Moves the max corner to p, keeping the min corner.
    void SetMax(const tbVector3& p);
    tbVector3 GetMin() const { return m_center - m_halfExtents; }
    tbVector3 GetMax() const { return m_center + m_halfExtents; }
    tbVector3 GetSize() const { return m_halfExtents * 2.0f; }
    /// Writable access to the centre and half extents, for callers that move the box in place.
    tbVector3& GetCenterRef() { return m_center; }
    const tbVector3& GetCenterRef() const { return m_center; }
    tbVector3& GetHalfExtentsRef() { return m_halfExtents; }
    const tbVector3& GetHalfExtentsRef() const { return m_halfExtents; }

    /// This box becomes the axis-aligned box enclosing the oriented box.
    void SetFromOrientedBox(const tbShapeOrientedBox& box);
    /// The axis-aligned box enclosing `box`: itself, or an oriented box's bounds; false, with
    /// `out` untouched, for any other kind of shape.
    static bool GetAxisAlignedBounds(const tbShape& box, tbShape* out);

    /// out := the common part; an axis on which the boxes are apart gets a negative half extent.
    void Intersect(tbShape& out, const tbShape& other) const;
    /// Grows the box to enclose other as well.
    void Merge(const tbShape& other);
    /// Grows the box to enclose p as well.
    void Encapsulate(const tbVector3& p);
    /// out := the point of the box nearest to p (p itself when inside).
    void ClosestPoint(tbVector3& out, const tbVector3& p) const;

    /// Whether p lies inside the box on all three axes, faces included (Contains is the same test).
    bool ContainsPoint(const tbVector3& p) const;
    bool Contains(const tbVector3& p) const { return ContainsPoint(p); }
    /// Whether other lies wholly inside, faces included.
    bool ContainsShape(const tbShape& other) const;
    /// Whether the boxes share a point on all three axes (Overlaps2D ignores z).
    bool Overlaps(const tbShape& other) const;
    bool Overlaps2D(const tbShape& other) const;
    /// This box taken as an oriented box without rotation, against a turned one.
    bool OverlapsOriented(const tbShapeOrientedBox& box) const;
    /// Whether segment p0 p1 touches the box (separating-axis test; a segment inside counts).
    bool IntersectsSegment(const tbVector3& p0, const tbVector3& p1) const;

    /// Compares centre and half extents only, not the type.
    bool operator!=(const tbShape& other) const;

    /// A point drawn from the global random stream inside the box; direction gets the offset
    /// from the centre, normalised (left as it was when the offset is zero).
    void RandomPoint(tbVector3& point, tbVector3& direction) const;
    /// A point on a face of the box (pushed out or in by up to margin), with the face normal.
    /// Flat boxes never pick a face across their zero extent.
    void RandomSurfacePoint(const tbVector3& margin, tbVector3& point, tbVector3& normal) const;

protected:
    s32 m_type = kShapeType_AABB;
    tbVector3 m_center;
    tbVector3 m_halfExtents;
};

/// An axis-aligned box from its min and max corners.
tbShape tbShapeFromCorners(const tbVector3& min, const tbVector3& max);
