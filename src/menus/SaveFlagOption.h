#pragma once

#include "core/tbTypes.h"
#include "menus/OptionMenuObject.h"

/// A setting that is one on/off word of the save data: the widget shows whether the word is
/// non-zero (above zero for a signed word) and a change writes 1 or 0 into it.
class SaveFlagOption : public OptionMenuObject {
public:
    SaveFlagOption(tbMenuManager* menu, uint32 actionId, const char* labelKey, int32 type, uint32* flag, f32 x, f32 y,
                   f32 z, tbRenderPass* arrowPass);
    SaveFlagOption(tbMenuManager* menu, uint32 actionId, const char* labelKey, int32 type, int32* flag, f32 x, f32 y,
                   f32 z, tbRenderPass* arrowPass);

    void OnValueChanged() override;
    /// Right-aligns the value text at `x` from the widget.
    void AlignValueRight(f32 x);

private:
    uint32* m_flag = nullptr;
    int32* m_signedFlag = nullptr;
};
