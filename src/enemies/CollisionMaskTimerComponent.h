#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbPhysicsComponentBox2D;

/// Gives a body its collision mask once its seconds have run out, so that a shot leaves its
/// thrower, or the solid it was fired from inside, before it meets the world. Seconds of 0 or
/// less never set the mask.
class CollisionMaskTimerComponent : public tbComponent {
    TB_COMPONENT_TYPE(CollisionMaskTimerComponent)
public:
    CollisionMaskTimerComponent(tbPhysicsComponentBox2D* body, f32 seconds, uint32 mask)
        : m_body(body), m_seconds(seconds), m_mask(mask) {}
    void Update(float dt) override;
    f32 GetSeconds() const { return m_seconds; }

private:
    tbPhysicsComponentBox2D* m_body;
    f32 m_seconds;
    uint32 m_mask;
};
