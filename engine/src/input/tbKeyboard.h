#pragma once

#include "core/tbSingleton.h"
#include "core/tbTypes.h"

union SDL_Event;

/// Keyboard keys and mouse buttons as 139 numbered keys, each answering pressed this frame,
/// held for how long and released this frame, like a controller's buttons.
class tbKeyboard : public tbSingleton<tbKeyboard> {
public:
    static constexpr int32 kKeyCount = 139;
    /// Keys 0..131 are keycodes of the key table; the rest are the mouse.
    static constexpr int32 kTableKeyCount = 132;
    static constexpr int32 kMouseLeft = 132;
    static constexpr int32 kMouseRight = 133;
    static constexpr int32 kMouseMiddle = 134;
    static constexpr int32 kMouseX1 = 135;
    static constexpr int32 kMouseX2 = 136;
    static constexpr int32 kWheelUp = 137;
    static constexpr int32 kWheelDown = 138;
    static constexpr f32 kMaxIdleTime = 1000001.0f;

    tbKeyboard();

    /// Once a frame: turns the raw key values the events left into this frame's pressed, held and
    /// released values; a key pressed and let go between two frames reads as one frame's press.
    void Update(f32 dt);
    /// Forgets every key: raw values, the three per-frame arrays and last frame's values.
    void Clear();
    /// Zeroes pressed, held and released only; raw values stay, so held keys press again later.
    void ClearFrameArrays();

    /// By key number (0 outside the keys): 1 in the frame of the press, the seconds held after it,
    /// non-zero in the frame it is let go.
    f32 GetKeyDown(int32 key) const;
    f32 GetKeyHeldTime(int32 key) const;
    f32 GetKeyReleased(int32 key) const;
    /// Pressed this frame or held.
    bool IsKeyActive(int32 key) const;
    /// Any key, mouse button or wheel tick pressed this frame.
    bool AnyKeyPressed() const;
    /// Largest held time; key receives its number (-1 when nothing is held).
    f32 GetLongestHeldKey(int32* key) const;
    /// 1.0 while any key of the key table is down, else 0.0 (keys are not analogue).
    f32 GetMaxKeyValue() const;
    /// Largest held time; key receives the number of the second-largest non-zero one (-1 when none).
    f32 GetSecondHeldKey(int32* key) const;
    /// Seconds since the last key press (kMaxIdleTime before the first).
    f32 GetIdleTime() const { return m_idleTime; }
    bool IsEnabled() const { return m_enabled != 0; }

    /// Copies the key's display name, terminated, into buffer (at most size bytes); returns the
    /// position just past the terminator, or buffer itself when nothing fits.
    static char* GetKeyName(char* buffer, size_t size, int32 key);
    /// The key number of an SDL keycode: the first table entry that equals it, -1 when none.
    static int32 FindKeyForKeycode(int32 keycode);
    /// Writes key, mouse-button and wheel events into the raw key array; other events and
    /// events that arrive while no keyboard exists change nothing.
    static void OnSdlEvent(const SDL_Event& event);
    /// The raw key array the event handling writes (1.0 down, 0.0 up).
    static f32* GetRawKeys();

private:
    uint8 m_enabled;
    f32 m_idleTime;
    f32 m_previousRaw[kKeyCount];
    f32 m_pressed[kKeyCount];
    f32 m_heldTime[kKeyCount];
    f32 m_released[kKeyCount];
};
