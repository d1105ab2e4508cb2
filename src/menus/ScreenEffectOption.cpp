#include "menus/ScreenEffectOption.h"

#include "framework/SaveRecord.h"

ScreenEffectOption::ScreenEffectOption(tbMenuManager* menu, const Row& row, uint32 bit)
    : OptionMenuObject(menu, row, (g_saveRecord.uScreenEffectType & bit) ? 1 : 0), m_bit(bit) {}

void ScreenEffectOption::OnValueChanged() {
    if (GetIndex() != 0) {
        g_saveRecord.uScreenEffectType |= m_bit;
    } else {
        g_saveRecord.uScreenEffectType &= ~m_bit;
    }
    if (m_noteOnFirstChange && !m_noteShown) m_wantsNote = true;
}
