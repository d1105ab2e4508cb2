#pragma once

#include "core/tbTypes.h"

class tbFileSettings;

/// The player's own control bindings, kept apart from the save record in "input.bin". Each
/// array holds one input per action of kActionNames.
struct InputConfig {
    static constexpr int32 kActionCount = 11;
    static constexpr uint32 kInputID = 1942306;
    static constexpr uint32 kVersion = 4;
    /// No game-pad input and no key.
    static constexpr uint32 kNoPadInput = 32;
    static constexpr uint32 kNoKey = 65000;
    static const char* const kActionNames[kActionCount];

    uint32 uInputID;
    uint32 uVersion;
    uint32 bValid;
    uint32 bControllerEnabled;
    uint32 bControllerStickEnabled;
    uint32 uInputGamepad[kActionCount];
    uint32 uInputGamepadAlt[kActionCount];
    uint32 bValidKeyboard;
    uint32 uInputKeyboard[kActionCount];
    uint32 uInputKeyboardAlt[kActionCount];

    void Reset();
    void Write(tbFileSettings& settings) const;
    /// Keeps a field whose key is missing or does not parse. In a block of this version a
    /// flag other than 0 or 1 keeps its value from before the read, and a binding that names
    /// no pad input or key becomes none (logged).
    void Read(tbFileSettings& settings);
    /// Brings a block of an older version up to date from the defaults of player 0's
    /// controller; the caller stores the new version.
    void Upgrade(uint32 oldVersion);

private:
    void CheckRanges(const InputConfig& before);
};
