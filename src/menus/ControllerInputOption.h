#pragma once

#include "core/tbTypes.h"
#include "menus/OptionMenuObject.h"

/// Whether game pads drive the game: the input configuration's flag, copied to every
/// controller channel's enabled flag on a change.
class ControllerInputOption : public OptionMenuObject {
public:
    ControllerInputOption(tbMenuManager* menu, uint32 actionId, f32 x, f32 y, f32 z, tbRenderPass* arrowPass);
    void OnValueChanged() override;
};
