#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbPhysicsComponentBox2D;

/// Keeps one physics body on another body's x (and, when asked, y) position plus an offset.
class PhysicsAxisFollower : public tbComponent {
    TB_COMPONENT_TYPE(PhysicsAxisFollower)

public:
    enum Axis : uint32 { kAxis_X = 1, kAxis_Y = 2 };

    /// `target` is moved onto `source` along the axes of `axes`.
    PhysicsAxisFollower(tbPhysicsComponentBox2D* target, tbPhysicsComponentBox2D* source, uint32 axes);

    void Update(float dt) override;

    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    bool IsEnabled() const { return m_enabled != 0; }
    void SetOffset(const tbVector3& offset) { m_offset = offset; }
    const tbVector3& GetOffset() const { return m_offset; }

private:
    uint8 m_enabled = 1;
    tbVector3 m_offset;
    uint32 m_axes;
    tbPhysicsComponentBox2D* m_target;
    tbPhysicsComponentBox2D* m_source;
};
