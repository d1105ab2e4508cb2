#pragma once

#include "core/tbTypes.h"
#include "menus/SaveFlagOption.h"

/// The sub-weapon quick select: turning it on frees the inputs of its two new actions.
class RelicQuickSelectOption : public SaveFlagOption {
public:
    RelicQuickSelectOption(tbMenuManager* menu, uint32 actionId, f32 x, f32 y, f32 z, tbRenderPass* arrowPass);
    void OnValueChanged() override;
};
