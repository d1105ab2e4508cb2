#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbPhysicsComponentBox2D;

/// The box around a moving solid that characters must never end up inside. While enabled it
/// sits in one list shared by the whole screen; every character's DepenetrationResolver pushes
/// its body out of the enabled boxes it overlaps. The list holds plain pointers, so a listener
/// leaves it when it is disabled or destroyed.
class DepenetrationListener : public tbComponent {
public:
    DepenetrationListener();
    ~DepenetrationListener() override;

    void Update(float) override {}

    void SetPhysics(tbPhysicsComponentBox2D* body) { m_body = body; }
    tbPhysicsComponentBox2D* GetPhysics() const { return m_body; }
    /// Enabling enters the shared list, disabling leaves it.
    void SetEnabled(bool on);
    bool IsEnabled() const { return m_enabled != 0; }
    /// The body's position plus the offset.
    tbVector3 GetCenter() const;
    uint32 GetCategoryBits() const;
    /// The body's half extents grown by `m_grow`, around the centre.
    tbShape GetShape() const;

    /// Every enabled listener, in the order they were enabled.
    static tbList& GetList();

    // Set by the owners directly.
    /// Added to the body's half extents on every side.
    tbVector3 m_grow;
    /// Pushes up or down instead of sideways.
    uint8 m_vertical = 0;
    /// Also lifts a resolver that stands above its centre.
    uint8 m_floor = 0;
    /// A vertical push always goes up.
    uint8 m_neverDown = 0;
    /// A vertical push always goes down.
    uint8 m_alwaysDown = 0;
    /// Sideways: counts as on the right when its centre is higher than the body.
    uint8 m_sideByHeight = 0;
    /// Sideways: counts as on the right when its centre is not higher.
    uint8 m_sideByHeightInverted = 0;
    /// Sideways: always on the right (pushes the body left).
    uint8 m_alwaysRight = 0;
    /// Sideways: never on the right (pushes the body right); wins over the three above.
    uint8 m_neverRight = 0;
    /// A sideways push from this listener may be seen by the crush test.
    uint8 m_crushCounts = 1;
    /// Added to the body position to give the box centre.
    tbVector3 m_offset;
    /// When not 0, the signed sideways push distance is at most this.
    f32 m_pushLimit = 0.0f;

private:
    tbListNode m_listNode;
    uint8 m_enabled = 0;
    tbPhysicsComponentBox2D* m_body = nullptr;
};
