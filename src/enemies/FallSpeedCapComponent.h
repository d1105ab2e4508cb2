#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbPhysicsComponentBox2D;

/// Keeps a body from falling faster than its lowest y speed.
class FallSpeedCapComponent : public tbComponent {
    TB_COMPONENT_TYPE(FallSpeedCapComponent)
public:
    FallSpeedCapComponent(tbPhysicsComponentBox2D* body, f32 lowestY) : m_body(body), m_lowestY(lowestY) {}
    void Update(float dt) override;

private:
    tbPhysicsComponentBox2D* m_body;
    f32 m_lowestY;
};
