#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbEnv;
class tbSpawnPoint;

/// A floor piece of the bike course, the slanted strip the bikes ride on: it spans x from its
/// position to two half widths right of it, and its half height up and down from its position.
/// A gap piece holds nothing up; a landing edge (kind 0) and a take-off edge (kind 2) lean by
/// their height. While the course manager scrolls, a piece moves left with the course and is
/// dropped once it has passed the camera.
class BrakkleBikeFloor : public tbActor {
public:
    static constexpr int32 kTypeKey = 208;
    enum Kind : int32 { kKind_SlantLeft = 0, kKind_Flat = 1, kKind_SlantRight = 2, kKind_Gap = 3 };
    static constexpr f32 kDefaultHalfWidth = 6.4f;
    static constexpr f32 kDefaultHalfHeight = 3.2f;
    /// Keeps the right edge inside the piece, so two touching pieces never both claim a point.
    static constexpr f32 kRightEdgeInset = 0.001f;
    static constexpr const char* kBundle = "objects/speederBikeLevelPieces.anb";
    static constexpr f32 kDepth = 10.0f;

    /// A piece the course lays: its look comes from the bundle's sequence for the kind, its
    /// extents from the frame's "size" rectangle (the defaults when the frame has none).
    BrakkleBikeFloor(tbEnv* env, const tbVector3& position, int32 kind);
    /// A piece a level places: the spawn point's "KIND" gives the kind (1 when absent); the
    /// extents its half width and half height (the defaults where they are not positive).
    BrakkleBikeFloor(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents);

    void Update(float dt) override;

    int32 GetKind() const { return m_kind; }
    bool IsGap() const { return m_kind == kKind_Gap; }
    f32 GetHalfWidth() const { return m_halfWidth; }
    f32 GetHalfHeight() const { return m_halfHeight; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    /// A frozen piece neither scrolls nor is dropped behind the camera.
    bool IsScrollable() const { return m_scroll != 0; }
    void SetScrollable(bool on) { m_scroll = on ? 1 : 0; }

    /// Where the next piece goes: just inside this one's right end.
    tbVector3 GetNextPiecePoint() const;
    /// A landing edge's point at height `y`, between its "bottom" and "top" nodes; any other
    /// kind (or an edge without both nodes) answers its position.
    tbVector3 GetLandingPoint(f32 y) const;
    /// A take-off edge's point at height `y`; any other kind answers the next-piece point.
    tbVector3 GetTakeOffPoint(f32 y) const;

    /// Whether the frame carries the "bottom" and "top" points of a slant, one above the other.
    bool HasSlantNodes() const;
    /// The edge point at height `y`: on a slanted edge between its "top" and "bottom" points,
    /// otherwise the piece's position (left) or its far side (right).
    tbVector3 GetLeftEdgeAt(f32 y) const;
    tbVector3 GetRightEdgeAt(f32 y) const;
    /// Not a gap, and some part of [x0, x1] lies on the piece at height `y`.
    bool Holds(f32 x0, f32 x1, f32 y) const;

    /// The sequence a course piece of the kind plays; `draw` picks the rare variants.
    static const char* SequenceFor(int32 kind, uint32 draw, uint32 variantDraw);

private:
    /// 0 at the bottom of the piece, 1 at its top.
    f32 HeightFraction(f32 y) const;
    /// The point at height `y` between the anim's "bottom" and "top" nodes; false (logged once)
    /// when the anim lacks them.
    bool EdgePoint(f32 y, tbVector3* out) const;

    uint8 m_scroll = 1;
    f32 m_halfWidth = kDefaultHalfWidth;
    f32 m_halfHeight = kDefaultHalfHeight;
    int32 m_kind = kKind_Flat;
    tbAnimComponent* m_anim = nullptr;
};
