#include "menus/SliderMenuAction.h"

#include "menus/SliderMenuObject.h"
#include "ui/tbMenuInput.h"

SliderMenuAction::SliderMenuAction(tbMenuManager* manager, uint32 value, SliderMenuObject* widget)
    : tbMenuAction(manager, value), m_widget(widget) {}

void SliderMenuAction::Update(float dt) {
    tbMenuAction::Update(dt);
    if (m_cooldown > 0.0f) m_cooldown -= dt;
    if (m_widget) m_widget->Update(dt);
}

void SliderMenuAction::OnInput(int32 input, bool held) {
    const bool horizontal = input == kMenuInput_Left || input == kMenuInput_Right;
    if (!horizontal || m_cooldown > 0.0f) {
        tbMenuAction::OnInput(input, held);
        return;
    }
    m_value += input == kMenuInput_Left ? -m_step : m_step;
    if (m_value < m_minimum) m_value = m_minimum;
    if (m_value > m_maximum) m_value = m_maximum;
    m_cooldown = kCooldown;
}
