#pragma once

#include "core/tbTypes.h"

/// The keyboard-lighting library, loaded at run time where it exists. This machine has none, so
/// this layer stands in for it: it answers like an installed library with one device of each
/// kind and remembers the effects it was asked to apply, which is what the engine relies on.
namespace tbKeyboardLighting {

/// Effect types the engine requests.
constexpr int32 kEffectStatic = 1;
constexpr int32 kEffectCustom = 2;
constexpr int32 kEffectCustomMouse = 3;

typedef int32 (*InitFn)();
typedef int32 (*CreateEffectFn)(int32 effectType, const void* param, void* effectId);
typedef int32 (*SetEffectFn)(uint32 effectId);

/// The functions the engine looks up by name; any may be null when the library lacks it.
struct Library {
    InitFn Init;
    CreateEffectFn CreateEffect;
    CreateEffectFn CreateKeyboardEffect;
    CreateEffectFn CreateMouseEffect;
    CreateEffectFn CreateHeadsetEffect;
    CreateEffectFn CreateMousepadEffect;
    CreateEffectFn CreateKeypadEffect;
    SetEffectFn SetEffect;
    SetEffectFn DeleteEffect;
    void* QueryDevice;
};

/// Loads the library once; null when it is not installed.
const Library* Load();

/// Device kinds in the order the engine sends them: keyboard, mousepad, mouse, headset, keypad.
constexpr int32 kDeviceKinds = 5;

/// What the last effect applied to a device kind held (for inspection where no device is attached).
struct Applied {
    int32 effectType;
    int32 colourCount;
    uint32 colour;
    int32 callCount;
};
/// The last effect sent to a device kind (tests); empty outside the kinds.
Applied GetApplied(int32 deviceKind);
/// Makes the library count as installed or missing for the next Load, and forgets the effects.
void SetInstalled(bool installed);

}  // namespace tbKeyboardLighting
