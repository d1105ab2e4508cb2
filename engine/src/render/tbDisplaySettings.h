#pragma once

#include "core/tbTypes.h"

class tbFileSettings;

/// The display settings kept in "render.bin": the device's record of what persists between
/// runs. Live values reach it through the device's StoreSettings.
struct tbDisplaySettings {
    static constexpr int32 kVersion = 1;
    static constexpr int32 kNoPosition = -1000;
    static constexpr f32 kDefaultGamma = 0.5f;
    static constexpr f32 kMinGamma = 0.0f;
    static constexpr f32 kMaxGamma = 1.0f;
    static constexpr f32 kDefaultMultiplier = 1.0f;
    static constexpr f32 kMinMultiplier = 0.1f;
    static constexpr f32 kMaxMultiplier = 1.0f;

    int32 version = kVersion;
    int32 width = 0;
    int32 height = 0;
    int32 posX = kNoPosition;
    int32 posY = kNoPosition;
    int32 border = 1;
    int32 windowMode = 2;
    int32 monitor = 0;
    int32 vsync = 1;
    int32 variableVSync = 0;
    f32 gamma = kDefaultGamma;
    f32 screenSizeMultiplier = kDefaultMultiplier;

    /// Clears `file` and puts the twelve keys into it in file order.
    void SaveTo(tbFileSettings& file) const;
    /// Reads each key with the record's current value as its default. A value out of its
    /// range (a gamma or multiplier that is not a finite number within it, a size below 1, a
    /// mode, sync or border flag the device does not know) takes its default, logged.
    void LoadFrom(tbFileSettings& file);
};
