#pragma once

#include "core/tbTypes.h"
#include "ui/tbMenuAction.h"

class OptionMenuObject;

/// The navigation node of an option widget: left, right and (when asked) select reach the
/// widget instead of moving the selection. Being the widget's first component, its update
/// also runs the widget's frame.
class OptionMenuAction : public tbMenuAction {
public:
    OptionMenuAction(tbMenuManager* manager, uint32 value, OptionMenuObject* widget);

    void Update(float dt) override;
    void OnInput(int32 input, bool held) override;

    bool m_directionsToItem = true;
    bool m_passThrough = false;
    bool m_selectToItem = true;

private:
    OptionMenuObject* m_widget;
};
