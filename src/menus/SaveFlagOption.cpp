#include "menus/SaveFlagOption.h"

#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {
constexpr uint32 kRightAligned = tbRenderObjectFont::kAlign_Right | tbRenderObjectFont::kAlign_Top;
}  // namespace

SaveFlagOption::SaveFlagOption(tbMenuManager* menu, const Row& row, uint32* flag)
    : OptionMenuObject(menu, row, flag && *flag != 0 ? 1 : 0), m_flag(flag) {}

SaveFlagOption::SaveFlagOption(tbMenuManager* menu, const Row& row, int32* flag)
    : OptionMenuObject(menu, row, flag && *flag > 0 ? 1 : 0), m_signedFlag(flag) {}

void SaveFlagOption::OnValueChanged() {
    const int32 on = GetIndex() != 0 ? 1 : 0;
    if (m_flag) *m_flag = uint32(on);
    if (m_signedFlag) *m_signedFlag = on;
}

void SaveFlagOption::AlignValueRight(f32 x) {
    if (!GetValueText()) return;
    GetValueText()->SetAlignFlags(kRightAligned);
    SetValueTextX(x);
    RefreshText();
}
