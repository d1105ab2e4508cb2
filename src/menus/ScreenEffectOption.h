#pragma once

#include "core/tbTypes.h"
#include "menus/OptionMenuObject.h"

/// One bit of the save data's screen-effect word (minimal effects, shake off, colour-blind
/// card colours): index 1 sets it.
class ScreenEffectOption : public OptionMenuObject {
public:
    enum Bit : uint32 { kBit_Minimal = 0x1, kBit_ShakeOff = 0x2, kBit_Colorblind = 0x4 };

    ScreenEffectOption(tbMenuManager* menu, const Row& row, uint32 bit);

    void OnValueChanged() override;

    /// Opened from a card match, the first change of the card colours asks for a note.
    bool m_noteOnFirstChange = false;
    /// Raised by that change; the options screen shows the note and clears it.
    bool m_wantsNote = false;
    bool m_noteShown = false;

private:
    uint32 m_bit;
};
