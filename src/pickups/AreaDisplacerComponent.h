#pragma once

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbComponent.h"

class tbPhysicsComponentBox2D;

/// Carried by loose treasure (gems, money bags): pushes its body along the level's pushing
/// areas, the strongest push per axis, and nudges it out of small wall pieces, so that treasure
/// never settles where a player cannot reach it. A body moving fast is left alone.
class AreaDisplacerComponent : public tbComponent {
    TB_COMPONENT_TYPE(AreaDisplacerComponent)

public:
    /// The push of a wall piece, and a speed (squared) from which a body is too fast to push.
    static constexpr f32 kWallPush = 5.0f;
    static constexpr f32 kFastSpeedSquared = 25.0f;
    static constexpr uint32 kWallCategory = kPhysCategory_Kill;
    /// Wall pieces say which way they push by their collision flags.
    enum WallFlag : uint32 {
        kWall_Up = 0x800,
        kWall_Down = 0x1000,
        kWall_Left = 0x2000,
        kWall_Right = 0x4000,
        kWall_Any = 0x7800,
    };
    /// The wall test reaches this much further up and down than the box.
    static constexpr f32 kWallReachY = 2.0f;
    /// After a push the box stays this much taller for kStickyFrames frames, so a body at an
    /// area's edge does not flicker in and out of it.
    static constexpr f32 kStickyExtraY = 0.8f;
    static constexpr int32 kStickyFrames = 3;
    static constexpr f32 kUnboundHalf = 1.6f;

    AreaDisplacerComponent() = default;

    void Update(float dt) override;

    /// Keeps the body and takes its half extents.
    void BindBody(tbPhysicsComponentBox2D* body);
    /// The body's box grown by the extra extents (taller while sticky); a broken invariant when
    /// no body is bound.
    tbShape GetBox() const;

    tbPhysicsComponentBox2D* GetBody() const { return m_pPhysics; }
    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    void SetCheckWalls(bool on) { m_checkWalls = on; }
    void SetUndoLastPush(bool on) { m_undoLastPush = on; }
    void SetExtraExtents(const tbVector3& extents) { m_extraExtents = extents; }
    const tbVector3& GetLastPush() const { return m_lastPush; }
    int32 GetStickyFrames() const { return m_stickyFrames; }

private:
    tbVector3 AreaPush(const tbShape& box) const;
    void ApplyWalls(const tbShape& box, tbVector3& push) const;

    tbVector3 m_halfExtents{kUnboundHalf, kUnboundHalf, kUnboundHalf};
    tbVector3 m_extraExtents;
    tbPhysicsComponentBox2D* m_pPhysics = nullptr;
    bool m_enabled = true;
    f32 m_dt = 0.0f;
    bool m_checkWalls = true;
    tbVector3 m_lastPush;
    bool m_undoLastPush = false;
    int32 m_stickyFrames = 0;
};
