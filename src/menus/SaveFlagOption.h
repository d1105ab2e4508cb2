#pragma once

#include "core/tbTypes.h"
#include "menus/OptionMenuObject.h"

/// A setting that is one on/off word of the save data: the widget shows whether the word is
/// non-zero (above zero for a signed word) and a change writes 1 or 0 into it.
class SaveFlagOption : public OptionMenuObject {
public:
    SaveFlagOption(tbMenuManager* menu, const Row& row, uint32* flag);
    SaveFlagOption(tbMenuManager* menu, const Row& row, int32* flag);

    void OnValueChanged() override;
    /// Right-aligns the value text at `x` from the widget.
    void AlignValueRight(f32 x);

private:
    uint32* m_flag = nullptr;
    int32* m_signedFlag = nullptr;
};
