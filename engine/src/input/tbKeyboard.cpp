#include "input/tbKeyboard.h"

#include <SDL.h>

#include <cstring>

namespace {

// Key numbers are positions in this table, so bindings in action maps and recordings depend
// on its order: entries are only ever appended. The repeats at 123, 124 and 130 can never be
// reached because look-up takes the first match.
constexpr SDL_Keycode kKeyTable[tbKeyboard::kTableKeyCount] = {
    SDLK_BACKSPACE,
    SDLK_TAB,
    SDLK_CLEAR,
    SDLK_RETURN,
    SDLK_PAUSE,
    SDLK_ESCAPE,
    SDLK_SPACE,
    SDLK_EXCLAIM,
    SDLK_QUOTEDBL,
    SDLK_HASH,
    SDLK_DOLLAR,
    SDLK_AMPERSAND,
    SDLK_QUOTE,
    SDLK_LEFTPAREN,
    SDLK_RIGHTPAREN,
    SDLK_ASTERISK,
    SDLK_PLUS,
    SDLK_COMMA,
    SDLK_MINUS,
    SDLK_PERIOD,
    SDLK_SLASH,
    SDLK_0,
    SDLK_1,
    SDLK_2,
    SDLK_3,
    SDLK_4,
    SDLK_5,
    SDLK_6,
    SDLK_7,
    SDLK_8,
    SDLK_9,
    SDLK_COLON,
    SDLK_SEMICOLON,
    SDLK_LESS,
    SDLK_EQUALS,
    SDLK_GREATER,
    SDLK_QUESTION,
    SDLK_AT,
    SDLK_LEFTBRACKET,
    SDLK_BACKSLASH,
    SDLK_RIGHTBRACKET,
    SDLK_CARET,
    SDLK_UNDERSCORE,
    SDLK_BACKQUOTE,
    SDLK_a,
    SDLK_b,
    SDLK_c,
    SDLK_d,
    SDLK_e,
    SDLK_f,
    SDLK_g,
    SDLK_h,
    SDLK_i,
    SDLK_j,
    SDLK_k,
    SDLK_l,
    SDLK_m,
    SDLK_n,
    SDLK_o,
    SDLK_p,
    SDLK_q,
    SDLK_r,
    SDLK_s,
    SDLK_t,
    SDLK_u,
    SDLK_v,
    SDLK_w,
    SDLK_x,
    SDLK_y,
    SDLK_z,
    SDLK_DELETE,
    SDLK_KP_0,
    SDLK_KP_1,
    SDLK_KP_2,
    SDLK_KP_3,
    SDLK_KP_4,
    SDLK_KP_5,
    SDLK_KP_6,
    SDLK_KP_7,
    SDLK_KP_8,
    SDLK_KP_9,
    SDLK_KP_PERIOD,
    SDLK_KP_DIVIDE,
    SDLK_KP_MULTIPLY,
    SDLK_KP_MINUS,
    SDLK_KP_PLUS,
    SDLK_KP_ENTER,
    SDLK_KP_EQUALS,
    SDLK_UP,
    SDLK_DOWN,
    SDLK_RIGHT,
    SDLK_LEFT,
    SDLK_INSERT,
    SDLK_HOME,
    SDLK_END,
    SDLK_PAGEUP,
    SDLK_PAGEDOWN,
    SDLK_F1,
    SDLK_F2,
    SDLK_F3,
    SDLK_F4,
    SDLK_F5,
    SDLK_F6,
    SDLK_F7,
    SDLK_F8,
    SDLK_F9,
    SDLK_F10,
    SDLK_F11,
    SDLK_F12,
    SDLK_F13,
    SDLK_F14,
    SDLK_F15,
    SDLK_NUMLOCKCLEAR,
    SDLK_CAPSLOCK,
    SDLK_SCROLLLOCK,
    SDLK_RSHIFT,
    SDLK_LSHIFT,
    SDLK_RCTRL,
    SDLK_LCTRL,
    SDLK_RALT,
    SDLK_LALT,
    SDLK_RGUI,
    SDLK_LGUI,
    SDLK_LGUI,
    SDLK_RGUI,
    SDLK_MODE,
    SDLK_APPLICATION,
    SDLK_HELP,
    SDLK_PRINTSCREEN,
    SDLK_SYSREQ,
    SDLK_PAUSE,
    SDLK_MENU,
};

// The mouse keys have no keycode; these are the names the controls prompt shows for them.
constexpr const char* kMouseKeyNames[tbKeyboard::kKeyCount - tbKeyboard::kTableKeyCount] = {
    "Mouse Left", "Mouse Right", "Mouse Middle", "Mouse X1", "Mouse X2", "Wheel Up", "Wheel Down",
};

f32 s_rawKeys[tbKeyboard::kKeyCount];
/// Keys that went down since the last update, so that a key pressed and released again between
/// two frames is still seen pressed in the next one.
uint8 s_wentDown[tbKeyboard::kKeyCount];

bool KeyInRange(int32 key) {
    if (key >= 0 && key < tbKeyboard::kKeyCount) return true;
    TB_ASSERT_TEXT("key < kKeyCount", "key %d", key);
    return false;
}

int32 MouseButtonKey(uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return tbKeyboard::kMouseLeft;
        case SDL_BUTTON_RIGHT: return tbKeyboard::kMouseRight;
        case SDL_BUTTON_MIDDLE: return tbKeyboard::kMouseMiddle;
        case SDL_BUTTON_X1: return tbKeyboard::kMouseX1;
        case SDL_BUTTON_X2: return tbKeyboard::kMouseX2;
        default: return -1;
    }
}

/// A down that follows a down (the system's auto-repeat) is no new press.
void SetRawKey(int32 key, bool down) {
    if (down && s_rawKeys[key] == 0.0f) s_wentDown[key] = 1;
    s_rawKeys[key] = down ? 1.0f : 0.0f;
}

}  // namespace

tbKeyboard::tbKeyboard() : m_enabled(1), m_idleTime(kMaxIdleTime) {
    std::memset(m_previousRaw, 0, sizeof(m_previousRaw));
    std::memset(m_pressed, 0, sizeof(m_pressed));
    std::memset(m_heldTime, 0, sizeof(m_heldTime));
    std::memset(m_released, 0, sizeof(m_released));
}

void tbKeyboard::Update(f32 dt) {
    m_idleTime += dt;
    if (m_idleTime > kMaxIdleTime) m_idleTime = kMaxIdleTime;
    bool tapped[kKeyCount];
    for (int32 k = 0; k < kKeyCount; ++k) {
        f32 v = s_rawKeys[k];
        const f32 p = m_previousRaw[k];
        tapped[k] = v == 0.0f && p == 0.0f && s_wentDown[k] != 0;
        // The tap reads as a key held for this one frame: pressed now, released at the next.
        if (tapped[k]) v = 1.0f;
        m_pressed[k] = (v > 0.0f && p == 0.0f) ? v : 0.0f;
        m_released[k] = (v == 0.0f && p > 0.0f) ? m_heldTime[k] : 0.0f;
        m_heldTime[k] = (v > 0.0f && p > 0.0f) ? m_heldTime[k] + dt : 0.0f;
        if (m_pressed[k] != 0.0f) m_idleTime = 0.0f;
    }
    // A wheel tick has no release event: it reads as pressed for one frame, then resets itself.
    for (int32 k = kWheelUp; k <= kWheelDown; ++k) {
        if (m_previousRaw[k] != 0.0f) {
            s_rawKeys[k] = 0.0f;
            m_pressed[k] = 0.0f;
            m_heldTime[k] = 0.0f;
            m_released[k] = 0.0f;
        }
    }
    std::memcpy(m_previousRaw, s_rawKeys, sizeof(m_previousRaw));
    for (int32 k = 0; k < kKeyCount; ++k)
        if (tapped[k]) m_previousRaw[k] = 1.0f;
    std::memset(s_wentDown, 0, sizeof(s_wentDown));
}

void tbKeyboard::Clear() {
    std::memset(s_rawKeys, 0, sizeof(s_rawKeys));
    ClearFrameArrays();
    std::memcpy(m_previousRaw, s_rawKeys, sizeof(m_previousRaw));
}

void tbKeyboard::ClearFrameArrays() {
    std::memset(s_wentDown, 0, sizeof(s_wentDown));
    std::memset(m_pressed, 0, sizeof(m_pressed));
    std::memset(m_heldTime, 0, sizeof(m_heldTime));
    std::memset(m_released, 0, sizeof(m_released));
}

f32 tbKeyboard::GetKeyDown(int32 key) const { return KeyInRange(key) ? m_pressed[key] : 0.0f; }

f32 tbKeyboard::GetKeyHeldTime(int32 key) const { return KeyInRange(key) ? m_heldTime[key] : 0.0f; }

f32 tbKeyboard::GetKeyReleased(int32 key) const { return KeyInRange(key) ? m_released[key] : 0.0f; }

bool tbKeyboard::IsKeyActive(int32 key) const {
    return KeyInRange(key) && (m_pressed[key] > 0.0f || m_heldTime[key] > 0.0f);
}

f32 tbKeyboard::GetMaxKeyValue() const {
    for (int32 k = 0; k < kTableKeyCount; ++k)
        if (IsKeyActive(k)) return 1.0f;
    return 0.0f;
}

bool tbKeyboard::AnyKeyPressed() const {
    for (int32 k = 0; k < kKeyCount; ++k)
        if (m_pressed[k] != 0.0f) return true;
    return false;
}

f32 tbKeyboard::GetLongestHeldKey(int32* key) const {
    f32 best = 0.0f;
    int32 bestKey = -1;
    for (int32 k = 0; k < kKeyCount; ++k) {
        if (m_heldTime[k] > best) {
            best = m_heldTime[k];
            bestKey = k;
        }
    }
    if (key) *key = bestKey;
    return best;
}

f32 tbKeyboard::GetSecondHeldKey(int32* key) const {
    int32 bestKey = -1;
    const f32 best = GetLongestHeldKey(&bestKey);
    f32 second = 0.0f;
    int32 secondKey = -1;
    for (int32 k = 0; k < kKeyCount; ++k) {
        if (k != bestKey && m_heldTime[k] > second) {
            second = m_heldTime[k];
            secondKey = k;
        }
    }
    if (key) *key = secondKey;
    return best;
}

char* tbKeyboard::GetKeyName(char* buffer, size_t size, int32 key) {
    if (!buffer || size == 0 || key < 0 || key >= kKeyCount) return buffer;
    const char* name = key < kTableKeyCount ? SDL_GetKeyName(kKeyTable[key]) : kMouseKeyNames[key - kTableKeyCount];
    size_t length = std::strlen(name);
    if (length >= size) length = size - 1;
    std::memcpy(buffer, name, length);
    buffer[length] = '\0';
    return buffer + length + 1;
}

int32 tbKeyboard::FindKeyForKeycode(int32 keycode) {
    for (int32 n = 0; n < kTableKeyCount; ++n)
        if (kKeyTable[n] == keycode) return n;
    return -1;
}

void tbKeyboard::OnSdlEvent(const SDL_Event& event) {
    if (!Exists()) return;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int32 key = FindKeyForKeycode(SDL_GetKeyFromScancode(event.key.keysym.scancode));
            if (key >= 0) SetRawKey(key, event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int32 key = MouseButtonKey(event.button.button);
            if (key >= 0) SetRawKey(key, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: s_rawKeys[event.wheel.y > 0 ? kWheelUp : kWheelDown] = 1.0f; break;
        default: break;
    }
}

f32* tbKeyboard::GetRawKeys() { return s_rawKeys; }
