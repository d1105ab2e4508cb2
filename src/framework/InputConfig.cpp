#include "framework/InputConfig.h"

#include <cstring>

#include "core/tbAssert.h"
#include "data/tbFileSettings.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"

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
    const InputConfig before = *this;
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
    // Blocks of older versions are brought into range by their upgrade.
    if (uVersion == kVersion) CheckRanges(before);
}

void InputConfig::CheckRanges(const InputConfig& before) {
    struct Flag {
        const char* key;
        uint32 InputConfig::*field;
    };
    static const Flag kFlags[] = {{"bValid", &InputConfig::bValid},
                                  {"bControllerEnabled", &InputConfig::bControllerEnabled},
                                  {"bControllerStickEnabled", &InputConfig::bControllerStickEnabled},
                                  {"bValidKeyboard", &InputConfig::bValidKeyboard}};
    for (const Flag& flag : kFlags) {
        if (this->*flag.field <= 1) continue;
        tbLog("input.bin: %s of %u is neither 0 nor 1; now %u\n", flag.key, this->*flag.field, before.*flag.field);
        this->*flag.field = before.*flag.field;
    }
    // A binding no pad button or key answers to is no binding.
    struct Bindings {
        const char* key;
        uint32* codes;
        bool keyboard;
    };
    const Bindings kBindings[] = {{"uInputGamepad", uInputGamepad, false},
                                  {"uInputGamepadAlt", uInputGamepadAlt, false},
                                  {"uInputKeyboard", uInputKeyboard, true},
                                  {"uInputKeyboardAlt", uInputKeyboardAlt, true}};
    for (const Bindings& bindings : kBindings) {
        for (int32 j = 0; j < kActionCount; ++j) {
            uint32& code = bindings.codes[j];
            const bool valid =
                bindings.keyboard ? (code < uint32(tbKeyboard::kKeyCount) || code == kNoKey) : code <= kNoPadInput;
            if (valid) continue;
            const uint32 none = bindings.keyboard ? kNoKey : kNoPadInput;
            tbLog("input.bin: %s \"%s\" of %u is no %s; now %u (none)\n", bindings.key, kActionNames[j], code,
                  bindings.keyboard ? "key" : "pad input", none);
            code = none;
        }
    }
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
