#include "menus/SaveFlagOption.h"

#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {
constexpr uint32 kRightAligned = tbRenderObjectFont::kAlign_Right | tbRenderObjectFont::kAlign_Top;
}  // namespace

SaveFlagOption::SaveFlagOption(tbMenuManager* menu, uint32 actionId, const char* labelKey, int32 type, uint32* flag,
                               f32 x, f32 y, f32 z, tbRenderPass* arrowPass)
    : OptionMenuObject(menu, actionId, labelKey, type, flag && *flag != 0 ? 1 : 0, x, y, z, arrowPass), m_flag(flag) {}

SaveFlagOption::SaveFlagOption(tbMenuManager* menu, uint32 actionId, const char* labelKey, int32 type, int32* flag,
                               f32 x, f32 y, f32 z, tbRenderPass* arrowPass)
    : OptionMenuObject(menu, actionId, labelKey, type, flag && *flag > 0 ? 1 : 0, x, y, z, arrowPass),
      m_signedFlag(flag) {}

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
