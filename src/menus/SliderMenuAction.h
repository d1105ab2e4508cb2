#pragma once

#include "core/tbTypes.h"
#include "ui/tbMenuAction.h"

/// The navigation node of a volume slider: left and right move its value by a step, at most
/// once per cooldown; meanwhile they reach the plain menu action. Being the slider's first
/// component, its update also runs the slider's frame.
class SliderMenuObject;

class SliderMenuAction : public tbMenuAction {
public:
    static constexpr f32 kCooldown = 0.1f;

    SliderMenuAction(tbMenuManager* manager, uint32 value, SliderMenuObject* widget);

    void Update(float dt) override;
    void OnInput(int32 input, bool held) override;

    f32 m_value = 1.0f;
    f32 m_step = 0.05f;
    f32 m_minimum = 0.0f;
    f32 m_maximum = 1.0f;
    f32 m_cooldown = 0.0f;

private:
    SliderMenuObject* m_widget;
};
