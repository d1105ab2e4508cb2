#pragma once

#include "core/tbTypes.h"
#include "math/tbShape.h"

/// A triangle in 3D; the wipe transitions sweep the screen with it. Its box fields hold
/// nothing of their own: GetBounds gives the enclosing box.
class tbShapeTriangle : public tbShape {
public:
    tbShapeTriangle();
    tbShapeTriangle(const tbVector3& a, const tbVector3& b, const tbVector3& c);

    /// Vertex i, 0 to 2 (not checked).
    const tbVector3& GetVertex(int32 i) const { return m_vertices[i]; }
    void SetVertex(int32 i, const tbVector3& v) { m_vertices[i] = v; }

    /// The vertex furthest along direction (earlier vertices win ties), pushed out by
    /// radius x direction when radius is not 0.
    tbVector3 Support(const tbVector3& direction, f32 radius) const;
    /// Relative to the centroid, as the box's support is relative to its centre.
    void GetSupportPoint(tbVector3& out, const tbVector3& direction, f32 margin) const override;

    /// Centred on the centroid, with half the axis-aligned extent of the vertices.
    tbShape GetBounds() const;
    /// Writes the bounds into both shapes.
    void CopyTo(tbShape& a, tbShape& b) const override;

    /// Inside or on an edge: for each edge the point lies on the opposite vertex's side.
    bool Contains(const tbVector3& point) const;

private:
    tbVector3 m_vertices[3];
};
