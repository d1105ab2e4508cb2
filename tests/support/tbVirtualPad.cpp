#include "tbVirtualPad.h"

#include <SDL.h>

#include <cstdlib>

namespace {

// Engine codes to SDL buttons, -1 for the codes that are not a button.
constexpr int32 kSdlButtonForCode[16] = {
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    -1,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    -1,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_BACK,
};

}  // namespace

tbVirtualPad::tbVirtualPad() : m_deviceIndex(-1), m_instanceId(-1), m_joystick(nullptr) {
    m_deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
    if (m_deviceIndex < 0) return;
    m_joystick = SDL_JoystickOpen(m_deviceIndex);
    if (m_joystick) m_instanceId = SDL_JoystickInstanceID(m_joystick);
    // Triggers rest at the bottom of their range.
    SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
}

tbVirtualPad::~tbVirtualPad() { Detach(); }

void tbVirtualPad::SetButton(int32 code, bool down) {
    if (!m_joystick) return;
    if (code == 9 || code == 12) {
        SetAxis(code == 9 ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT, down ? 32767 : -32768);
        return;
    }
    if (code < 0 || code >= 16 || kSdlButtonForCode[code] < 0) return;
    SDL_JoystickSetVirtualButton(m_joystick, kSdlButtonForCode[code], down ? 1 : 0);
}

void tbVirtualPad::SetAxis(int32 axis, int16 value) {
    if (m_joystick) SDL_JoystickSetVirtualAxis(m_joystick, axis, value);
}

void tbVirtualPad::Detach() {
    if (!m_joystick) return;
    // Device indices move as pads come and go; the instance id stays.
    for (int32 i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == m_instanceId) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    SDL_JoystickClose(m_joystick);
    m_joystick = nullptr;
}

tbSdlInputScope::tbSdlInputScope() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    m_ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) == 0;
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
}

tbSdlInputScope::~tbSdlInputScope() { SDL_Quit(); }
