#pragma once

#include "anim/tbAnimComponent.h"
#include "core/tbTypes.h"

/// The match-point crown over a fighter. When the match is won it plays its "expand" at a step
/// of its own, whatever the screen's time does meanwhile.
class WinningCrownAnim : public tbAnimComponent {
public:
    explicit WinningCrownAnim(tbRenderPass* pass) : tbAnimComponent(pass) {}

    void Update(float dt) override { tbAnimComponent::Update(m_fixedStepOn ? m_fixedStep : dt); }
    /// Steps by `step` every update while on.
    void SetFixedStep(bool on, f32 step) {
        m_fixedStepOn = on;
        m_fixedStep = step;
    }
    bool IsFixedStep() const { return m_fixedStepOn; }
    /// Let go of the fighter: the crown stays where it was when the victory sequence expanded.
    bool IsDetached() const { return m_detached; }
    void SetDetached(bool on) { m_detached = on; }

private:
    bool m_fixedStepOn = false;
    f32 m_fixedStep = 0.0f;
    bool m_detached = false;
};
