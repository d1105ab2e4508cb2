#include "platform/tbKeyboardLighting.h"

#include <cstring>

namespace tbKeyboardLighting {
namespace {

// Colour counts of each device's custom grid; the headset takes one static colour.
constexpr int32 kColourCounts[kDeviceKinds] = {132, 15, 30, 1, 20};

bool s_installed = true;
Applied s_applied[kDeviceKinds];

int32 Record(int32 kind, int32 effectType, const void* param) {
    Applied& a = s_applied[kind];
    a.effectType = effectType;
    a.colourCount = kColourCounts[kind];
    a.colour = 0;
    if (param) std::memcpy(&a.colour, param, sizeof(a.colour));
    ++a.callCount;
    return 0;
}

int32 Init() { return 0; }
int32 CreateEffect(int32, const void*, void*) { return 0; }
int32 CreateKeyboardEffect(int32 type, const void* param, void*) { return Record(0, type, param); }
int32 CreateMousepadEffect(int32 type, const void* param, void*) { return Record(1, type, param); }
int32 CreateMouseEffect(int32 type, const void* param, void*) { return Record(2, type, param); }
int32 CreateHeadsetEffect(int32 type, const void* param, void*) { return Record(3, type, param); }
int32 CreateKeypadEffect(int32 type, const void* param, void*) { return Record(4, type, param); }
int32 SetEffect(uint32) { return 0; }
int32 DeleteEffect(uint32) { return 0; }

const Library kLibrary = {
    Init,
    CreateEffect,
    CreateKeyboardEffect,
    CreateMouseEffect,
    CreateHeadsetEffect,
    CreateMousepadEffect,
    CreateKeypadEffect,
    SetEffect,
    DeleteEffect,
    reinterpret_cast<void*>(&Init),
};

}  // namespace

const Library* Load() { return s_installed ? &kLibrary : nullptr; }

Applied GetApplied(int32 deviceKind) {
    if (deviceKind < 0 || deviceKind >= kDeviceKinds) return Applied{};
    return s_applied[deviceKind];
}

void SetInstalled(bool installed) {
    s_installed = installed;
    std::memset(s_applied, 0, sizeof(s_applied));
}

}  // namespace tbKeyboardLighting
