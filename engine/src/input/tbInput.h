#pragma once

#include "core/tbSingleton.h"
#include "core/tbTypes.h"
#include "input/tbController.h"

class tbControllerDevicePC;
union SDL_Event;

#define TB_CONTROLLERS_MAX 16

/// Sixteen uniform input channels, each read through one tbController, fed by the keyboard
/// and the PC controller device. Updated once per frame right after the event pump, so every
/// query in the rest of the frame answers from one snapshot.
class tbInput : public tbSingleton<tbInput> {
public:
    static constexpr int32 kKeyboardChannel = TB_CONTROLLERS_MAX - 1;
    static constexpr const char* kActionMapFile = "controls_default.imb";

    /// Makes the keyboard and the pad device and gives each channel its controller with the
    /// default action map (the last channel reads only the keyboard).
    tbInput();
    /// Destroys the keyboard and the pad device.
    ~tbInput();
    tbInput(const tbInput&) = delete;
    tbInput& operator=(const tbInput&) = delete;

    /// The main loop's event handling: keys, mouse buttons and the wheel into the raw key
    /// array, and the left mouse button as touch 0. Does nothing before the input system exists
    /// (key events then only reach a keyboard, should one exist).
    static void OnSdlEvent(const SDL_Event& event);

    /// Reads the keyboard and the pads, then every channel's controller; a key press switches the keyboard channels to keyboard prompts.
    static void Update(f32 dt);
    /// The controller of a channel, or null outside 0 to 15.
    static tbController* GetController(int32 channel);
    /// Null for a player index of 16 or more and for a player mapped to a negative channel.
    static tbController* GetControllerForPlayer(int32 player);
    /// Which channel player `player` reads.
    static void SetPlayerChannel(int32 player, int32 channel);
    /// -1 for a player index outside 0 to 15.
    static int32 GetPlayerChannel(int32 player);
    /// The button code of a name such as "TBINPUT_START", or -1.
    static int32 FindButtonByName(const char* name);
    /// The name of a button code, or null.
    static const char* GetButtonName(int32 code);
    /// The pad channel used last, or the keyboard's when a key came later; -1 when nothing was used.
    static int32 GetMostRecentChannel();
    /// The same among the channels not in `excluded`; `keyboardChannel` stands for the keyboard (-1 leaves it out).
    static int32 GetMostRecentChannelExcept(int32 count, const int32* excluded, int32 keyboardChannel);
    /// Whether the device used last is still there (the keyboard always is).
    static bool IsMostRecentDeviceConnected();
    /// The first pad channel whose pad went away this frame, or -1.
    static int32 FindLostChannel();
    static bool HasLostChannel() { return FindLostChannel() >= 0; }
    /// Every player reads channel 0, which merges every pad; each channel reads the keyboard too, and
    /// the prompts show the device used last.
    static void SetSinglePlayerMode();
    /// Each player reads only his own channel; the keyboard stays with the keyboard channel.
    static void SetMultiChannelMode();
    /// Forgets this frame's input on every channel and the keyboard.
    static void ClearAllInput();
    /// The store overlay opened (every channel disabled) or closed (flags restored).
    static void OnOverlayActivated(bool shown);
    /// False also before the input system exists.
    static bool IsOverlayShown();
    /// The figure-reader service; this platform has no reader, so no scan ever starts.
    static bool RequestFigureScan();

    /// The pads' device; the input system must exist.
    static tbControllerDevicePC* GetDevice();

private:
    void UpdateAll(f32 dt);

    tbControllerDevicePC* m_device;
    tbController m_controllers[TB_CONTROLLERS_MAX];
    int32 m_playerMap[TB_CONTROLLERS_MAX];
    bool m_overlayShown;
    bool m_enabledBeforeOverlay;
};
