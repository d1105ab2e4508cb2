#include "framework/InputConfig.h"

#include <cstring>

#include "data/tbFileSettings.h"
#include "input/tbController.h"
#include "input/tbInput.h"

const char* const InputConfig::kActionNames[kActionCount] = {
    "up", "down", "left", "right", "buttonA", "buttonB", "buttonC", "select", "start", "buttonL", "buttonR",
};

namespace {

constexpr int32 kActionL = 9;
constexpr int32 kActionR = 10;
// Keyboard codes above this are outside the key table of older versions.
constexpr uint32 kLastOldKey = 131;

}  // namespace

void InputConfig::Reset() {
    std::memset(this, 0, sizeof(*this));
    uInputID = kInputID;
    uVersion = kVersion;
    bControllerEnabled = 1;
    bControllerStickEnabled = 1;
}

void InputConfig::Write(tbFileSettings& settings) const {
    settings.SetUInt("uInputID", uInputID);
    settings.SetUInt("uVersion", uVersion);
    settings.SetUInt("bValid", bValid);
    settings.SetUInt("bControllerEnabled", bControllerEnabled);
    settings.SetUInt("bControllerStickEnabled", bControllerStickEnabled);
    settings.SetUIntArray("uInputGamepad", uInputGamepad, kActionCount);
    settings.SetUIntArray("uInputGamepadAlt", uInputGamepadAlt, kActionCount);
    settings.SetUInt("bValidKeyboard", bValidKeyboard);
    settings.SetUIntArray("uInputKeyboard", uInputKeyboard, kActionCount);
    settings.SetUIntArray("uInputKeyboardAlt", uInputKeyboardAlt, kActionCount);
}

void InputConfig::Read(tbFileSettings& settings) {
    uInputID = settings.GetUInt("uInputID", uInputID);
    uVersion = settings.GetUInt("uVersion", uVersion);
    bValid = settings.GetUInt("bValid", bValid);
    bControllerEnabled = settings.GetUInt("bControllerEnabled", bControllerEnabled);
    bControllerStickEnabled = settings.GetUInt("bControllerStickEnabled", bControllerStickEnabled);
    settings.GetUIntArray("uInputGamepad", uInputGamepad, kActionCount);
    settings.GetUIntArray("uInputGamepadAlt", uInputGamepadAlt, kActionCount);
    bValidKeyboard = settings.GetUInt("bValidKeyboard", bValidKeyboard);
    settings.GetUIntArray("uInputKeyboard", uInputKeyboard, kActionCount);
    settings.GetUIntArray("uInputKeyboardAlt", uInputKeyboardAlt, kActionCount);
}

void InputConfig::Upgrade(uint32 oldVersion) {
    if (oldVersion == 1) {
        const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
        if (controller) {
            uInputGamepad[kActionL] = uint32(controller->GetBindingCode(kActionNames[kActionL], false, 0));
            uInputGamepad[kActionR] = uint32(controller->GetBindingCode(kActionNames[kActionR], false, 0));
            uInputKeyboard[kActionL] = uint32(controller->GetBindingCode(kActionNames[kActionL], true, 0));
            uInputKeyboard[kActionR] = uint32(controller->GetBindingCode(kActionNames[kActionR], true, 0));
        }
        uInputGamepadAlt[kActionL] = kNoPadInput;
        uInputGamepadAlt[kActionR] = kNoPadInput;
        for (uint32& input : uInputGamepadAlt) {
            if (input >= 26 && input <= 31) input = kNoPadInput;
        }
        uInputKeyboardAlt[kActionL] = kNoKey;
        uInputKeyboardAlt[kActionR] = kNoKey;
    }
    if (oldVersion <= 2) {
        bool replacedPrimary = false;
        for (uint32& key : uInputKeyboard) {
            if (key > kLastOldKey) {
                key = kNoKey;
                replacedPrimary = true;
            }
        }
        for (uint32& key : uInputKeyboardAlt) {
            if (key > kLastOldKey) key = kNoKey;
        }
        if (replacedPrimary && bValidKeyboard) bValidKeyboard = 0;
    }
}
