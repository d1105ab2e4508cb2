#pragma once

#include "core/tbTypes.h"
#include "input/tbActionMap.h"
#include "math/tbVector3.h"

class tbControllerActRecorder;
class tbControllerDevicePC;
class tbFileReader;
class tbKeyboard;
class tbShape;

/// What a touch query needs of the render camera and the device to turn a touch point into
/// world units: the camera's view size and position and the device's cropped-height mode.
struct tbTouchView {
    f32 width = 0.0f;
    f32 height = 0.0f;
    tbVector3 position;
    bool croppedHeight = false;
};

/// One input channel as the game sees it: named actions from the action map, buttons, keys,
/// touch and sticks, each answering pressed this frame, held for how long and released.
class tbController {
public:
    static constexpr int32 kButtons = 32;
    static constexpr int32 kPadButtons = 26;
    static constexpr int32 kTouchMax = 2;
    static constexpr int32 kTouchCount = 3;
    enum InputKind { kInputPad = 1, kInputKeyboard = 2 };

    /// Whether a button layout made for a pad of one kind (the device kinds of
    /// tbControllerDevicePC; negative for none) may not fit a pad of the other.
    static bool KindsDiffer(int32 kindA, int32 kindB);

    /// Enabled, on channel 0, with no map, device, keyboard or recorder.
    tbController();
    /// Frees the map it owns (a caller's shared map stays).
    ~tbController();
    tbController(const tbController&) = delete;
    tbController& operator=(const tbController&) = delete;

    /// Reads the pad and keyboard of its channel into this frame's button values and times; a disabled controller reads nothing.
    void Update(f32 dt);
    /// Forgets this frame's button values, times and sticks (and the keyboard's frame, `withKeyboard`).
    void Clear(bool withKeyboard);

    // Action map.
    /// Takes a copy of an action map file image as this controller's own map (the owned buffer
    /// is replaced, the owns-map flag is left as it is). False, with no map, for a bad image.
    bool LoadActionMapImage(const void* data, uint32 size);
    /// Reads an action map file whole (from a loaded archive or the data folder) as this
    /// controller's map. A missing or damaged file is told and the default controls
    /// (tbDefaultActionMap) stand in; false only when no map could be bound at all.
    bool LoadActionMap(const char* path);
    /// Uses a map that stays owned by the caller (shared by several controllers).
    bool SetActionMap(void* data, uint32 size);
    bool HasActionMap() const { return m_map.IsBound(); }
    const tbActionMap& GetActionMap() const { return m_map; }
    /// The action map's index of the action, or -1.
    int32 FindAction(const char* name) const;
    /// Actions of the map; action indices run below it.
    int32 GetActionCount() const { return m_map.GetCount(); }

    // Actions.
    /// 1 in the frame one of the action's bindings is pressed (its other inputs held), else 0; a recording being played answers for it.
    f32 ActionPressed(const char* name) const;
    /// The same by action index, the cheap form for a caller that looked the name up once.
    f32 ActionPressedByIndex(int32 index) const;
    /// How long the action's binding has been held; 0 when it is not.
    f32 ActionHeldTime(const char* name) const;
    f32 ActionHeldTimeByIndex(int32 index) const;
    /// 1 in the frame one of the action's bindings is let go, else 0.
    f32 ActionReleasedByIndex(int32 index) const;
    /// The held time, or the press in the frame it starts.
    f32 ActionHeldTimeOrPressed(const char* name) const;
    /// Whether any action of the map is pressed this frame.
    bool AnyActionPressed() const;
    /// Whether any action of the map is pressed or held.
    bool AnyActionActive() const;

    // Rebinding.
    /// The key or pad button code of the action's `n`-th binding on that device, or -1.
    int32 GetBindingCode(const char* name, bool keyboard, int32 n) const;
    /// Rebinds the action's `n`-th binding on that device, dropping its later ones there; a pad direction can bring its stick twin along (`pairDirections`).
    void SetBinding(const char* name, int32 code, bool keyboard, int32 n, bool pairDirections);
    /// Whether any action uses the key or pad button.
    bool IsCodeBound(bool keyboard, int32 code) const;

    // Buttons and keys.
    /// Button values of this frame, by button index below kButtons (asserted): Down is non-zero in
    /// the frame of the press, DownTime how long it has been held, UpTime non-zero in the frame it is
    /// let go. All 0 while disabled.
    f32 GetButtonDown(uint32 button) const;
    f32 GetButtonDownTime(uint32 button) const;
    f32 GetButtonUpTime(uint32 button) const;
    /// DownTime + Down: non-zero from the press on while the button stays down.
    f32 GetButtonHeld(uint32 button) const;
    /// A keyboard key's press this frame (HeldTime: how long it is held), from the recording while one
    /// plays back; 0 without a keyboard or while disabled.
    f32 GetKeyDown(int32 key) const;
    f32 GetKeyHeldTime(int32 key) const;
    /// Whether the key is pressed this frame or held.
    bool IsKeyActive(int32 key) const;
    /// Whether any keyboard key is pressed this frame; false without a keyboard or while disabled.
    bool AnyKeyPressed() const;
    /// Whether the pad was used within the last t seconds.
    bool HadPadWithin(f32 t) const { return t > m_idleTime; }
    /// Whether any pad button is pressed this frame, touch slots and directions only when asked.
    bool AnyButtonPressed(bool includeTouch, bool includeDirections) const;
    /// The longest (Second: second longest) hold time among the buttons, with the button's index
    /// (-1 when none is held).
    f32 GetLongestHeldButton(bool includeTouch, int32* index) const;
    /// How far the most pressed pad button (triggers included) is down this frame, 0 to 1.
    f32 GetMaxButtonValue() const;
    f32 GetSecondHeldButton(bool includeTouch, int32* index) const;
    /// True since the last pad button press, until a key press switches back (always without a
    /// keyboard): which button glyphs the screens show. SetInputType sets it by hand.
    bool IsUsingPad() const { return m_inputType == kInputPad; }
    /// An InputKind.
    int32 GetInputType() const { return m_inputType; }
    void SetInputType(int32 type) { m_inputType = type; }
    /// With merged channels, the channel that last had a button down.
    int32 GetLastInputChannel() const { return m_lastInputChannel; }
    /// The device channel read: its own, or with merged channels the last one used that is present.
    int32 GetActiveChannel() const;
    /// The sticks of this frame, -1 to 1 per axis (merged channels: their average); zero while disabled.
    const tbVector3& GetLeftStick() const { return m_leftStick; }
    const tbVector3& GetRightStick() const { return m_rightStick; }

    // Touch.
    /// Touch index (below kTouchMax) as buttons: slot below kTouchCount, or a negative slot for any.
    f32 GetTouchDown(int32 index, int32 slot) const;
    f32 GetTouchHeld(int32 index, int32 slot) const;
    f32 GetTouchUp(int32 index, int32 slot) const;
    /// The stored touch point, or with a view the point in world units.
    void GetTouchPosition(tbVector3* out, const tbTouchView* view, int32 index, int32 slot) const;
    /// With a negative slot: whether any slot (down, when mustBeDown) lies in the shape. With a
    /// slot: whether slot 0's point lies in the shape and, when mustBeDown, that slot is down.
    bool IsTouchInShape(const tbShape& shape, const tbTouchView* view, int32 index, bool mustBeDown, int32 slot) const;
    /// The first touch point in the shape (slot 0's with a given slot); (0, 0, 0) when none.
    void FindTouchInShape(tbVector3* out, const tbShape& shape, const tbTouchView* view, int32 index, int32 slot) const;

    // Lighting.
    /// The pad's light colour, where the device lights it and this controller may set it.
    void SetLightColor(uint32 colour);
    uint32 GetLightColor() const;
    /// Sends the device's light colours to the pads again.
    void RefreshLight();

    // Set-up by the input system.
    /// The device channel whose pad this controller reads (the last channel is the keyboard's).
    void SetChannel(uint32 channel) { m_channel = channel; }
    uint32 GetChannel() const { return m_channel; }
    /// The pads' device, the keyboard and the recorder; none owned, each may be null.
    void SetDevice(tbControllerDevicePC* device) { m_device = device; }
    void SetKeyboard(tbKeyboard* keyboard) { m_keyboard = keyboard; }
    tbKeyboard* GetKeyboard() const { return m_keyboard; }
    /// On: the pad is not read, only the keyboard.
    void SetKeyboardOnly(bool on) { m_keyboardOnly = on ? 1 : 0; }
    /// While it plays back, the recorder answers the action (and recorded key) queries.
    void SetRecorder(tbControllerActRecorder* recorder) { m_recorder = recorder; }
    tbControllerActRecorder* GetRecorder() const { return m_recorder; }
    /// On: every present pad counts as this controller's, each button at its largest value.
    void SetMergeAllChannels(bool on) { m_mergeAllChannels = on ? 1 : 0; }
    bool GetMergeAllChannels() const { return m_mergeAllChannels != 0; }
    /// Off: Update clears the frame and every query answers 0.
    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    bool IsEnabled() const { return m_enabled != 0; }
    /// Off: Update clears the frame but the queries stay allowed.
    void SetUpdateEnabled(bool on) { m_updateEnabled = on ? 1 : 0; }
    /// Off: the touch queries answer nothing.
    void SetTouchEnabled(bool on) { m_touchEnabled = on ? 1 : 0; }
    bool IsTouchEnabled() const { return m_touchEnabled != 0; }
    /// The player's rumble option, kept for the game; the controller itself never rumbles.
    void SetRumbleEnabled(bool on) { m_rumbleEnabled = on ? 1 : 0; }
    bool IsRumbleEnabled() const { return m_rumbleEnabled != 0; }
    /// Whether SetActionMap frees the map the controller loaded itself before taking the caller's.
    void SetOwnsActionMap(bool on) { m_ownsActionMap = on ? 1 : 0; }
    /// Seconds the channel has had no pad present (capped); 0 while one is, or for the keyboard's.
    f32 GetIdleTime() const { return m_idleTime; }

private:
    /// This frame's buttons, sticks, idle time and touches from channel `c`.
    void ReadChannel(const tbControllerDevicePC* device, int32 c, f32 dt);
    void MergeOtherChannels(const tbControllerDevicePC& device);
    /// Presses, releases and hold times from this frame's buttons against the last.
    void UpdateButtonTimes(f32 dt);
    bool IsPlayingBack() const;
    bool KeyPlayback() const;
    f32 TouchValue(const f32* values, int32 index, int32 slot) const;
    void ReleaseOwnedMap();
    tbVector3 TouchPointToView(const tbTouchView* view, int32 index, int32 slot) const;

    tbActionMap m_map;
    uint8 m_ownsActionMap;
    uint8 m_updateEnabled;
    uint8 m_enabled;
    uint8 m_touchEnabled;
    uint8 m_rumbleEnabled = 1;
    uint8 m_mergeAllChannels;
    tbKeyboard* m_keyboard;
    tbControllerActRecorder* m_recorder;
    tbControllerDevicePC* m_device;
    void* m_ownedMap;
    tbFileReader* m_reader;
    bool m_mapFromReader;
    uint32 m_channel;
    tbVector3 m_leftStick;
    tbVector3 m_rightStick;
    tbVector3 m_touch[kTouchMax][kTouchCount];
    tbVector3 m_previousTouch[kTouchMax][kTouchCount];
    int32 m_inputType;
    int32 m_lastInputChannel;
    f32 m_raw[kButtons];
    f32 m_previousRaw[kButtons];
    f32 m_fButtonDown[kButtons];
    f32 m_fButtonDownTime[kButtons];
    f32 m_fButtonUpTime[kButtons];
    f32 m_lastStep;
    uint8 m_keyboardOnly;
    f32 m_idleTime;
};
