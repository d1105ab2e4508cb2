#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

struct _SDL_GameController;
struct _SDL_Joystick;

namespace tbKeyboardLighting {
struct Library;
}

/// The PC back end of the input system: up to sixteen SDL game controllers, one per channel,
/// read every frame into the engine's 32 button codes; the mouse as touch 0 of channel 0;
/// per-channel idle times; and the keyboard lighting.
class tbControllerDevicePC {
public:
    static constexpr int32 kChannels = 16;
    static constexpr int32 kButtons = 32;
    static constexpr int32 kTouchMax = 2;
    static constexpr int32 kTouchCount = 3;
    static constexpr int32 kTouchButton = 26;
    static constexpr f32 kIdleStart = 1000001.0f;
    static constexpr const char* kBindingFile = "control_bindings.cmap";

    /// Adds the binding file's and the environment's mappings, opens the pads present and, unless
    /// -nochroma is given, starts the keyboard lighting.
    tbControllerDevicePC();
    /// Closes every pad it opened.
    ~tbControllerDevicePC();
    tbControllerDevicePC(const tbControllerDevicePC&) = delete;
    tbControllerDevicePC& operator=(const tbControllerDevicePC&) = delete;

    /// Once a frame: opens pads that arrived, polls every channel's buttons and dead-zoned sticks
    /// (sticks also as direction buttons when asked), ages the idle times, sends a changed light.
    void Update(f32 dt);

    /// Adds the mapping lines of a binding file's text to SDL's controller database; each line
    /// SDL rejects is logged with its number. Returns the number of lines added.
    static int32 AddMappingText(const char* text, size_t length);
    /// Keeps a copy of SDL_GAMECONTROLLERCONFIG for the device to add at construction; called
    /// before the controller subsystem starts.
    static void ReadEnvironmentMapping();
    /// The copy ReadEnvironmentMapping kept; null when the variable was unset.
    static const char* GetEnvironmentMapping();
    /// Frees the kept copy; GetEnvironmentMapping answers null until the next read.
    static void FreeEnvironmentMapping();
    /// Rewrites, in place, the GUID of every line that begins with a USB bus GUID
    /// ("03000000...") into the vendor/product form "VVVVPPPP000000000000504944564944".
    static void NormalizeMappingGuid(char* text);
    /// The prompt glyph of pad button code 0 to 15; 0 for any other.
    static int32 GetButtonGlyphIndex(int32 code);
    /// Processed stick from SDL axis units: zero inside the dead zone, 1.0 at a full push.
    static tbVector3 ApplyDeadZone(const tbVector3& raw);
    /// Touch point of a mouse position in window pixels over the game view rectangle,
    /// (-2, -2, -2) off the view.
    static tbVector3 MapMouseToTouch(f32 x, f32 y, f32 left, f32 top, f32 width, f32 height);
    /// Where the game image lies in the window, in window pixels (the screen scaling knows it).
    static void SetGameViewRect(f32 left, f32 top, f32 width, f32 height);
    /// Kind of a pad from SDL's type and its name (0 when not recognised).
    static int32 ClassifyController(int32 sdlControllerType, const char* name);

    /// The mouse's left button as touch 0 of channel 0 (the event handling sets it).
    void SetMouseTouch(f32 value) { m_staging[0][kTouchButton] = value; }

    /// Per channel (unchecked, below kChannels): whether a pad answered this frame's poll.
    bool IsPresent(int32 channel) const { return m_present[channel] != 0; }
    bool WasPresentLastFrame(int32 channel) const { return m_presentLastFrame[channel] != 0; }
    /// Seconds since the channel last had a pad (0 while it has one; capped).
    f32 GetTimeSincePresent(int32 channel) const { return m_timeSincePresent[channel]; }
    /// kButtons values of this frame, 0 to 1 (triggers analogue).
    const f32* GetButtonValues(int32 channel) const { return m_buttons[channel]; }
    /// Seconds since a button of the channel's pad was down; at most kIdleStart without a pad.
    f32 GetIdleTime(int32 channel) const { return m_idle[channel]; }
    /// The dead-zoned sticks, -1 to 1 per axis, up positive.
    const tbVector3& GetLeftStick(int32 channel) const { return m_leftStick[channel]; }
    const tbVector3& GetRightStick(int32 channel) const { return m_rightStick[channel]; }
    /// A touch point in view units (-1 to 1, up positive); (-2, -2, -2) off the view or untouched.
    const tbVector3& GetTouchPoint(int32 index, int32 slot) const { return m_touch[index][slot]; }
    const tbVector3& GetTouchScale(int32 index) const { return m_touchScale[index]; }
    const tbVector3& GetTouchOffset(int32 index) const { return m_touchOffset[index]; }
    /// The pad's kind (see ClassifyController); 0 when unknown or absent.
    int32 GetControllerKind(int32 channel) const { return m_kind[channel]; }
    /// SDL's name of the pad; null without one.
    const char* GetControllerName(int32 channel) const { return m_name[channel]; }
    /// SDL's joystick instance id of the pad; -1 without one.
    int32 GetInstanceId(int32 channel) const { return m_instanceId[channel]; }
    /// On (the default): a stick pushed past the threshold also presses its direction buttons.
    bool GetSticksAsDirections() const { return m_sticksAsDirections != 0; }
    void SetSticksAsDirections(bool on) { m_sticksAsDirections = on ? 1 : 0; }

    uint32 GetLightColor(int32 channel) const { return m_lightColours[channel]; }
    /// The keyboard lighting's colour (kept as channel 0's), sent at the next update when it changed.
    void SetLightColor(uint32 colour) { m_lightColours[0] = colour; }
    /// Sends the colour again at the next update.
    void RefreshLight() { m_lastColourSent = ~m_lightColours[0]; }
    /// Whether a keyboard lighting library was found at construction.
    bool IsLightingActive() const { return m_lightingActive; }

    /// Loads the keyboard lighting library; false when there is none or it lacks a call it needs
    /// (one that will not initialise still answers true, but nothing is sent to it).
    bool InitLighting();
    /// Lights every zone of one device kind (keyboard, mousepad, mouse, headset, keypad) in colour.
    void SendLighting(uint32 colour, int32 kind);

private:
    void ReadBindingFile();
    void Scan();
    void ClearChannel(int32 channel);
    void TakeController(int32 channel);
    void PollChannel(int32 channel);

    uint8 m_present[kChannels];
    uint8 m_presentLastFrame[kChannels];
    f32 m_timeSincePresent[kChannels];
    f32 m_buttons[kChannels][kButtons];
    f32 m_idle[kChannels];
    tbVector3 m_leftStick[kChannels];
    tbVector3 m_rightStick[kChannels];
    tbVector3 m_touch[kTouchMax][kTouchCount];
    tbVector3 m_touchScale[kTouchMax];
    tbVector3 m_touchOffset[kTouchMax];
    uint32 m_lightColours[kChannels];
    f32 m_frameStep;
    int32 m_kind[kChannels];
    uint8 m_sticksAsDirections;
    int32 m_instanceId[kChannels];
    _SDL_Joystick* m_joystick[kChannels];
    _SDL_GameController* m_controller[kChannels];
    const char* m_name[kChannels];
    int32 m_deviceIndex[kChannels];

    // Staging: what the poll read this frame before the stick processing.
    f32 m_staging[kChannels][kButtons];
    tbVector3 m_rawLeftStick[kChannels];
    tbVector3 m_rawRightStick[kChannels];

    bool m_reopenAll;
    int32 m_reportedJoystickCount;
    const tbKeyboardLighting::Library* m_lighting;
    bool m_lightingActive;
    uint32 m_lastColourSent;
};
