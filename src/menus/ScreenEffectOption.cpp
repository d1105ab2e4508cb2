#include "menus/ScreenEffectOption.h"

#include "framework/SaveRecord.h"

ScreenEffectOption::ScreenEffectOption(tbMenuManager* menu, uint32 actionId, const char* labelKey, int32 type,
                                       uint32 bit, f32 x, f32 y, f32 z, tbRenderPass* arrowPass)
    : OptionMenuObject(menu, actionId, labelKey, type, (g_saveRecord.uScreenEffectType & bit) ? 1 : 0, x, y, z,
                       arrowPass),
      m_bit(bit) {}

void ScreenEffectOption::OnValueChanged() {
    if (GetIndex() != 0) {
        g_saveRecord.uScreenEffectType |= m_bit;
    } else {
        g_saveRecord.uScreenEffectType &= ~m_bit;
    }
    if (m_noteOnFirstChange && !m_noteShown) m_wantsNote = true;
}
