#include "tbRawInput.h"

int32 tbRawInput::FindKey(int32 keyCode) const {
    if (!m_keyCodes) return -1;
    for (int32 i = 0; i < kKeyCount; ++i) {
        if (m_keyCodes[i] == keyCode) return i;
    }
    return -1;
}

int32 tbRawInput::FindMouseButton(int32 button) {
    static constexpr int32 kEntries[5] = {kMouseButton1, kMouseButton2, kMouseButton3, kMouseButton4,
                                          kMouseButton5};
    return (button >= 1 && button <= 5) ? kEntries[button - 1] : -1;
}

void tbRawInput::Clear() {
    for (float& v : m_values) v = 0.0f;
}
