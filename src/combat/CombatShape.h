#pragma once

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbShapeOrientedBox.h"
#include "math/tbVector3.h"

class CombatCore;
class tbAnimComponent;
class tbAnimFrame;
class tbShapeDraw;

/// Up to five boxes of a combat core, read from named rectangle nodes of the owner's animation
/// frames (or set by hand), that follow the animation's position, facing and scale. The base of
/// the attack and the defence shape.
class CombatShape {
public:
    static constexpr int32 kCombatShapeCount = 5;
    /// Node offsets and extents are in the animation's pixels.
    static constexpr f32 kPixelsToUnits = 0.1f;

    enum Flag : uint32 {
        kFlag_Moved = 0x1,
        kFlag_Rebuild = 0x2,
        kFlag_NoAnimation = 0x4,
        kFlag_Frozen = 0x8,
        kFlag_RebuildRequested = 0x10,
        /// Kept for development display.
        kFlag_BoxChanged = 0x20,
        kFlag_IgnoreAnimScale = 0x40,
    };
    /// The third float of a slot's wrap offset.
    enum WrapMarker : int32 { kWrap_None = 0, kWrap_Wrapped = 1, kWrap_Vertical = 2 };

    /// A box moved by an offset for one test; the shape's own box stays where it is.
    class ShiftedBox {
    public:
        /// Null for a null box; a copy of the box moved by the offset's x and y otherwise.
        const tbShape* Make(const tbShape* box, const tbVector3& offset);

    private:
        tbShape m_box;
        tbShapeOrientedBox m_oriented;
    };

    CombatShape(CombatCore* owner, tbAnimComponent* anim);
    virtual ~CombatShape();
    CombatShape(const CombatShape&) = delete;
    CombatShape& operator=(const CombatShape&) = delete;

    /// Null for an empty slot or a slot outside 0-4.
    tbShape* GetBox(int32 slot) const;
    /// Takes the box (deleting the slot's old one) and marks the shape as set by hand.
    void SetBox(tbShape* box, int32 slot);
    void ClearBox() { DeleteBox(0); }
    /// Deletes the slot's box, leaving the set-by-hand mark as it is.
    void DeleteBox(int32 slot);
    /// Deletes the box wherever it is held and clears the set-by-hand mark.
    void RemoveBox(tbShape* box);
    /// The slot's wrap offset: x and y, and the marker in z.
    const tbVector3& GetSlotOffset(int32 slot) const;
    void ShiftBox(int32 slot, f32 dx, f32 dy, f32 dz);

    void SetAnimation(tbAnimComponent* anim) { m_pAnim = anim; }
    tbAnimComponent* GetAnimation() const { return m_pAnim; }
    void SetUseAnimScale(bool use);
    void SetFrozen(bool frozen);
    /// Rebuilds every box at the next update.
    void RequestRefresh(bool on);
    void SetRotate(bool rotate) { m_bRotate = rotate; }
    bool IsRotating() const { return m_bRotate; }
    /// Multiplies the extents of box 0 only.
    void SetBoxScale(f32 scale) { m_fBoxScale = scale; }
    f32 GetBoxScale() const { return m_fBoxScale; }
    /// Added to every box centre.
    void SetOffset(const tbVector3& offset) { m_offset = offset; }
    const tbVector3& GetOffset() const { return m_offset; }

    CombatCore* GetOwner() const { return m_pOwner; }
    uint32 GetFlags() const { return m_flags; }
    bool IsManual() const { return m_bManual; }
    /// Seconds since a box was last made or resized.
    f32 GetTimer() const { return m_fTimer; }

    /// Centre of an axis-aligned or oriented box, zero for anything else.
    static tbVector3 GetBoxCenter(const tbShape* box);
    /// False for a missing box or a negative half extent; axis-aligned pairs in x and y only.
    static bool BoxesOverlap(const tbShape* a, const tbShape* b);

    /// Advances the timer and finds what the boxes need; true when RefreshBox has work.
    bool Update(f32 dt);
    /// Follows the animation for one slot: moves the box, or rebuilds it from the node of that
    /// name (a null name is a node that does not exist).
    void RefreshBox(const char* name, int32 slot);

    /// Every slot's wrap offset from the screen wrap areas.
    void ComputeWrapOffsets();
    /// The wrap offset of any box as one of this shape's (marker in z, 0 when it does not wrap).
    tbVector3 ComputeBoxWrapOffset(const tbShape* box, f32 previousMarker) const;

    /// Each existing box: axis-aligned ones as rectangles, oriented ones turned.
    void DrawBoxes(tbShapeDraw* drawer, uint32 colour, bool filled) const;

protected:
    uint32 m_flags = 0;
    CombatCore* m_pOwner;
    bool m_bRotate = false;
    f32 m_fTimer = 0.0f;
    bool m_bManual = false;
    tbAnimComponent* m_pAnim;
    tbShape* m_pBoxes[kCombatShapeCount] = {};
    const tbAnimComponent* m_pCachedAnim = nullptr;
    const tbAnimFrame* m_pCachedFrame = nullptr;
    tbVector3 m_cachedPosition;
    tbVector3 m_movedDelta;
    tbVector3 m_cachedScale;
    int32 m_cachedFrameIndex = -1;
    f32 m_fBoxScale = 1.0f;
    tbVector3 m_offset;
    tbVector3 m_wrapOffsets[kCombatShapeCount];
};
