#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbAnimComponent;

/// Lets a sprite's offset drift inside a small box around where it was built, bouncing off the
/// box's sides (floating lanterns, hovering figures).
class BounceDriftComponent : public tbComponent {
    TB_COMPONENT_TYPE(BounceDriftComponent)

public:
    /// The box is a tenth of a unit wider than `radius` on each side and `radius` high.
    BounceDriftComponent(tbAnimComponent* anim, f32 speed, f32 radius);

    void Update(float dt) override;

    /// With `snapBack` the sprite's x and y offset return to where the drift started.
    void SetActive(bool active, bool snapBack);
    void SetDirection(const tbVector3& direction);

    bool IsActive() const { return m_active; }
    const tbVector3& GetHalfExtents() const { return m_halfExtents; }
    const tbVector3& GetOrigin() const { return m_origin; }
    const tbVector3& GetVelocity() const { return m_velocity; }

private:
    tbAnimComponent* m_anim;
    f32 m_speed;
    tbVector3 m_halfExtents;
    tbVector3 m_origin;
    tbVector3 m_velocity;
    bool m_active = true;
};
