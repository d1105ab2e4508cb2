#pragma once

#include "tbTypes.h"

/// The raw key array the event poll fills: 132 keys, five mouse buttons, wheel up, wheel down.
/// The keyboard installs its key-code table; until then key and mouse events are ignored.
class tbRawInput {
public:
    static constexpr int32 kKeyCount = 132;
    static constexpr int32 kMouseButton1 = 132;
    static constexpr int32 kMouseButton3 = 133;
    static constexpr int32 kMouseButton2 = 134;
    static constexpr int32 kMouseButton4 = 135;
    static constexpr int32 kMouseButton5 = 136;
    static constexpr int32 kWheelUp = 137;
    static constexpr int32 kWheelDown = 138;
    static constexpr int32 kEntryCount = 139;

    /// `keyCodes`: kKeyCount SDL key codes; entry i of the array is key keyCodes[i].
    void SetKeyTable(const int32* keyCodes) { m_keyCodes = keyCodes; }
    bool HasKeyTable() const { return m_keyCodes != nullptr; }
    /// The entry of an SDL key code, or -1 when the table does not list it.
    int32 FindKey(int32 keyCode) const;
    /// The entry of an SDL mouse button (1 to 5), or -1.
    static int32 FindMouseButton(int32 button);

    float* GetValues() { return m_values; }
    const float* GetValues() const { return m_values; }
    void Clear();

private:
    const int32* m_keyCodes = nullptr;
    float m_values[kEntryCount] = {};
};
