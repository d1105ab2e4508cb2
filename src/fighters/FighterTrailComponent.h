#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class btPlayer;

/// The particle trail of a leading fighter: it is switched on and off and carries its colour;
/// the particles it leaves every kEmitInterval are not drawn yet.
class FighterTrailComponent : public tbComponent {
    TB_COMPONENT_TYPE(FighterTrailComponent)

public:
    static constexpr f32 kEmitInterval = 0.05f;

    explicit FighterTrailComponent(btPlayer* fighter) : m_fighter(fighter) {}

    void Update(float) override {}
    void SetOn(bool on) { m_on = on; }
    bool IsOn() const { return m_on; }
    /// ARGB.
    void SetColor(uint32 color) { m_color = color; }
    uint32 GetColor() const { return m_color; }
    btPlayer* GetFighter() const { return m_fighter; }

private:
    btPlayer* m_fighter;
    bool m_on = false;
    uint32 m_color = 0xffffffffu;
};
