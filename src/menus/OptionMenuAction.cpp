#include "menus/OptionMenuAction.h"

#include "menus/OptionMenuObject.h"
#include "ui/tbMenuInput.h"

OptionMenuAction::OptionMenuAction(tbMenuManager* manager, uint32 value, OptionMenuObject* widget)
    : tbMenuAction(manager, value), m_widget(widget) {}

void OptionMenuAction::Update(float dt) {
    tbMenuAction::Update(dt);
    if (m_widget) m_widget->Update(dt);
}

void OptionMenuAction::OnInput(int32 input, bool held) {
    if (m_passThrough || !m_widget) {
        tbMenuAction::OnInput(input, held);
        return;
    }
    const bool horizontal = input == kMenuInput_Left || input == kMenuInput_Right;
    if (horizontal) {
        if (m_directionsToItem) m_widget->OnAction(input, held);
        return;
    }
    if (input == kMenuInput_Select && m_selectToItem) {
        m_widget->OnAction(input, held);
        return;
    }
    tbMenuAction::OnInput(input, held);
}
