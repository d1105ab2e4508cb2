#include "input/tbInput.h"

#include <SDL.h>

#include <cstring>

#include "core/tbAssert.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbKeyboard.h"

namespace {

// Code order is part of the data: action maps and button prompts store these numbers.
constexpr const char* kButtonNames[] = {
    "TBINPUT_DPAD_UP",      "TBINPUT_DPAD_DOWN", "TBINPUT_DPAD_LEFT",  "TBINPUT_DPAD_RIGHT",  "TBINPUT_BPAD_UP",
    "TBINPUT_BPAD_DOWN",    "TBINPUT_BPAD_LEFT", "TBINPUT_BPAD_RIGHT", "TBINPUT_L1",          "TBINPUT_L2",
    "TBINPUT_L3",           "TBINPUT_R1",        "TBINPUT_R2",         "TBINPUT_R3",          "TBINPUT_START",
    "TBINPUT_SELECT",       "TBINPUT_LSTICK",    "TBINPUT_LSTICK_UP",  "TBINPUT_LSTICK_DOWN", "TBINPUT_LSTICK_LEFT",
    "TBINPUT_LSTICK_RIGHT", "TBINPUT_RSTICK",    "TBINPUT_RSTICK_UP",  "TBINPUT_RSTICK_DOWN", "TBINPUT_RSTICK_LEFT",
    "TBINPUT_RSTICK_RIGHT", "TBINPUT_TOUCH1_1",  "TBINPUT_TOUCH1_2",   "TBINPUT_TOUCH1_3",    "TBINPUT_TOUCH2_1",
    "TBINPUT_TOUCH2_2",     "TBINPUT_TOUCH2_3",  "TBINPUT_COUNT",
};
static_assert(TB_ARRAY_SIZE(kButtonNames) == tbController::kButtons + 1, "one name per button code");

constexpr f32 kNoChannelIdle = 1000000.0f;

bool ChannelInRange(int32 channel) {
    if (channel >= 0 && channel < TB_CONTROLLERS_MAX) return true;
    TB_ASSERT_TEXT("channel < TB_CONTROLLERS_MAX", "channel %d", channel);
    return false;
}

// Player indices come from game data and menus: a bad one is reported and ignored.
bool PlayerInRange(int32 player) {
    if (player >= 0 && player < TB_CONTROLLERS_MAX) return true;
    tbLog("tbInput: player index %d out of range\n", player);
    return false;
}

bool IsExcluded(int32 channel, int32 count, const int32* excluded) {
    for (int32 i = 0; i < count && excluded; ++i)
        if (excluded[i] == channel) return true;
    return false;
}

f32 KeyboardIdle() {
    return tbKeyboard::Exists() ? tbKeyboard::GetInstance()->GetIdleTime() : tbKeyboard::kMaxIdleTime;
}

}  // namespace

tbInput::tbInput() : m_device(nullptr), m_overlayShown(false), m_enabledBeforeOverlay(true) {
    tbKeyboard* keyboard = tbKeyboard::Create();
    m_device = new tbControllerDevicePC();
    std::memset(m_playerMap, 0, sizeof(m_playerMap));
    for (int32 c = 0; c < TB_CONTROLLERS_MAX; ++c) {
        tbController& controller = m_controllers[c];
        if (c == kKeyboardChannel) controller.SetKeyboardOnly(true);
        controller.SetChannel(uint32(c));
        controller.SetDevice(m_device);
        controller.SetKeyboard(keyboard);
        if (!controller.LoadActionMap(kActionMapFile) && c == 0)
            tbLog("tbInput: no action map \"%s\": actions will not fire\n", kActionMapFile);
    }
}

tbInput::~tbInput() {
    tbKeyboard::Destroy();
    for (tbController& controller : m_controllers) {
        controller.SetKeyboard(nullptr);
        controller.SetDevice(nullptr);
    }
    delete m_device;
    m_device = nullptr;
}

void tbInput::OnSdlEvent(const SDL_Event& event) {
    tbKeyboard::OnSdlEvent(event);
    if (!Exists()) return;
    if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
        event.button.button == SDL_BUTTON_LEFT) {
        GetInstance()->m_device->SetMouseTouch(event.type == SDL_MOUSEBUTTONDOWN ? 1.0f : 0.0f);
    }
}

void tbInput::Update(f32 dt) { GetInstance()->UpdateAll(dt); }

void tbInput::UpdateAll(f32 dt) {
    tbKeyboard* keyboard = tbKeyboard::GetInstance();
    keyboard->Update(dt);
    const bool keyPressed = keyboard->AnyKeyPressed();
    m_device->Update(dt);
    for (tbController& controller : m_controllers) {
        if (keyPressed && controller.GetKeyboard()) controller.SetInputType(tbController::kInputKeyboard);
        controller.Update(dt);
    }
}

tbController* tbInput::GetController(int32 channel) {
    if (!ChannelInRange(channel)) return nullptr;
    return &GetInstance()->m_controllers[channel];
}

tbController* tbInput::GetControllerForPlayer(int32 player) {
    if (player < 0 || player >= TB_CONTROLLERS_MAX) return nullptr;
    const int32 channel = GetInstance()->m_playerMap[player];
    if (channel < 0 || channel >= TB_CONTROLLERS_MAX) return nullptr;
    return &GetInstance()->m_controllers[channel];
}

void tbInput::SetPlayerChannel(int32 player, int32 channel) {
    if (!PlayerInRange(player)) return;
    // A negative channel is how a player is left without a controller.
    if (channel >= TB_CONTROLLERS_MAX) {
        ChannelInRange(channel);
        return;
    }
    GetInstance()->m_playerMap[player] = channel;
}

int32 tbInput::GetPlayerChannel(int32 player) {
    if (!PlayerInRange(player)) return -1;
    return GetInstance()->m_playerMap[player];
}

int32 tbInput::FindButtonByName(const char* name) {
    if (!name) return -1;
    for (int32 code = 0; code < tbController::kButtons; ++code)
        if (std::strcmp(kButtonNames[code], name) == 0) return code;
    return -1;
}

const char* tbInput::GetButtonName(int32 code) {
    return (code >= 0 && code <= tbController::kButtons) ? kButtonNames[code] : nullptr;
}

namespace {
// The pad channel with the least idle time (first of equals), -1 when none beats the limit.
int32 MostRecentPadChannel(const tbControllerDevicePC* device, f32 limit, f32* bestIdle) {
    f32 best = limit;
    int32 found = -1;
    for (int32 c = 0; c < TB_CONTROLLERS_MAX; ++c) {
        if (device->GetIdleTime(c) < best) {
            best = device->GetIdleTime(c);
            found = c;
        }
    }
    *bestIdle = best;
    return found;
}
}  // namespace

int32 tbInput::GetMostRecentChannel() {
    f32 best = 0.0f;
    const int32 found = MostRecentPadChannel(GetInstance()->m_device, kNoChannelIdle, &best);
    return best > KeyboardIdle() ? kKeyboardChannel : found;
}

int32 tbInput::GetMostRecentChannelExcept(int32 count, const int32* excluded, int32 keyboardChannel) {
    const tbControllerDevicePC* device = GetInstance()->m_device;
    f32 best = kNoChannelIdle;
    int32 found = -1;
    for (int32 c = 0; c < TB_CONTROLLERS_MAX; ++c) {
        if (IsExcluded(c, count, excluded)) continue;
        if (device->GetIdleTime(c) <= best) {
            best = device->GetIdleTime(c);
            found = c;
        }
    }
    if (keyboardChannel < 0) return found;
    if (best > KeyboardIdle() && !IsExcluded(keyboardChannel, count, excluded)) return keyboardChannel;
    return found;
}

bool tbInput::IsMostRecentDeviceConnected() {
    const tbControllerDevicePC* device = GetInstance()->m_device;
    f32 best = 0.0f;
    const int32 found = MostRecentPadChannel(device, kNoChannelIdle, &best);
    if (KeyboardIdle() < best || found < 0) return true;
    return device->IsPresent(found);
}

int32 tbInput::FindLostChannel() {
    const tbControllerDevicePC* device = GetInstance()->m_device;
    for (int32 c = 0; c < TB_CONTROLLERS_MAX; ++c)
        if (device->WasPresentLastFrame(c) && !device->IsPresent(c)) return c;
    return -1;
}

void tbInput::SetSinglePlayerMode() {
    tbInput* input = GetInstance();
    const int32 recent = GetMostRecentChannel();
    // With no pad plugged in, the keyboard is what the player holds: the prompts show its keys.
    const bool pad = recent != kKeyboardChannel && recent >= 0 && recent < TB_CONTROLLERS_MAX && input->m_device &&
                     input->m_device->IsPresent(recent);
    tbKeyboard* keyboard = tbKeyboard::GetInstance();
    for (int32 i = 0; i < TB_CONTROLLERS_MAX; ++i) {
        input->m_playerMap[i] = 0;
        input->m_controllers[0].SetMergeAllChannels(true);
        input->m_controllers[i].SetKeyboard(keyboard);
        input->m_controllers[0].SetInputType(pad ? tbController::kInputPad : tbController::kInputKeyboard);
    }
}

void tbInput::SetMultiChannelMode() {
    tbInput* input = GetInstance();
    const int32 first = input->m_playerMap[0];
    if (first >= 0 && first < TB_CONTROLLERS_MAX) input->m_controllers[first].SetMergeAllChannels(false);
    for (int32 i = 0; i < TB_CONTROLLERS_MAX; ++i) {
        if (i != kKeyboardChannel) input->m_controllers[i].SetKeyboard(nullptr);
        const int32 channel = input->m_playerMap[i];
        if (channel >= 0 && channel < TB_CONTROLLERS_MAX) input->m_controllers[channel].SetMergeAllChannels(false);
        input->m_controllers[i].SetEnabled(true);
    }
}

void tbInput::ClearAllInput() {
    for (tbController& controller : GetInstance()->m_controllers) controller.Clear(true);
    tbKeyboard::GetInstance()->ClearFrameArrays();
}

void tbInput::OnOverlayActivated(bool shown) {
    tbInput* input = GetInstance();
    if (shown) {
        // Remember the flag only when the overlay opens, so a second "shown" cannot lose it.
        if (!input->m_overlayShown) input->m_enabledBeforeOverlay = input->m_controllers[0].IsEnabled();
        for (tbController& controller : input->m_controllers) controller.SetEnabled(false);
    } else {
        for (tbController& controller : input->m_controllers) controller.SetEnabled(input->m_enabledBeforeOverlay);
    }
    input->m_overlayShown = shown;
}

bool tbInput::IsOverlayShown() { return Exists() && GetInstance()->m_overlayShown; }

bool tbInput::RequestFigureScan() { return false; }

tbControllerDevicePC* tbInput::GetDevice() { return GetInstance()->m_device; }
