#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbAnimComponent;

/// Shifts a sprite's palette lookup steadily over time, a colour cycle through its entries.
class PaletteCycleComponent : public tbComponent {
    TB_COMPONENT_TYPE(PaletteCycleComponent)

public:
    /// `speed` is palette shift per second.
    PaletteCycleComponent(tbAnimComponent* anim, f32 speed) : m_anim(anim), m_speed(speed) {}

    void Update(float dt) override;

    void SetSpeed(f32 speed) { m_speed = speed; }
    f32 GetSpeed() const { return m_speed; }
    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }

private:
    tbAnimComponent* m_anim;
    f32 m_speed;
    bool m_active = true;
};
