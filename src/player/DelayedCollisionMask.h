#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbPhysicsComponentBox2D;

/// Widens a body's mask once a delay has run out, so that a shot fired from inside a solid
/// does not meet that solid on its first frames.
class DelayedCollisionMask : public tbComponent {
    TB_COMPONENT_TYPE(DelayedCollisionMask)

public:
    /// A delay of 0 or less never sets the mask.
    DelayedCollisionMask(tbPhysicsComponentBox2D* body, f32 delay, uint32 mask);

    void Update(float dt) override;

    f32 GetDelay() const { return m_delay; }
    bool IsDone() const { return m_done != 0; }

private:
    tbPhysicsComponentBox2D* m_body;
    f32 m_delay;
    uint32 m_mask;
    uint8 m_done = 0;
};
