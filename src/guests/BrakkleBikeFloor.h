#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;
class tbSpawnPoint;

/// A floor piece of the bike course, the slanted strip the bikes ride on: it spans x from its
/// position to two half widths right of it, and its half height up and down from its position.
/// A gap piece holds nothing up; a slanted piece leans its left or right edge by its height.
/// The course level places the pieces; the course itself (its scrolling and its drawing) is
/// not built, so a piece answers its queries and draws nothing.
class BrakkleBikeFloor : public tbActor {
public:
    static constexpr int32 kTypeKey = 208;
    enum Kind : int32 { kKind_SlantLeft = 0, kKind_Flat = 1, kKind_SlantRight = 2, kKind_Gap = 3 };
    static constexpr f32 kDefaultHalfWidth = 6.4f;
    static constexpr f32 kDefaultHalfHeight = 3.2f;
    /// Keeps the right edge inside the piece, so two touching pieces never both claim a point.
    static constexpr f32 kRightEdgeInset = 0.001f;

    /// The spawn point's "KIND" gives the kind (1 when absent); the extents its half width and
    /// half height (the defaults where they are not positive).
    BrakkleBikeFloor(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents);

    int32 GetKind() const { return m_kind; }
    bool IsGap() const { return m_kind == kKind_Gap; }
    f32 GetHalfWidth() const { return m_halfWidth; }
    f32 GetHalfHeight() const { return m_halfHeight; }
    /// The edge point at height `y`: on a slanted edge between its "top" and "bottom" points,
    /// otherwise the piece's position (left) or its far side (right).
    tbVector3 GetLeftEdgeAt(f32 y) const;
    tbVector3 GetRightEdgeAt(f32 y) const;
    /// Not a gap, and some part of [x0, x1] lies on the piece at height `y`.
    bool Holds(f32 x0, f32 x1, f32 y) const;

private:
    /// 0 at the bottom of the piece, 1 at its top.
    f32 HeightFraction(f32 y) const;

    int32 m_kind = kKind_Flat;
    f32 m_halfWidth = kDefaultHalfWidth;
    f32 m_halfHeight = kDefaultHalfHeight;
};
