#include "render/tbDisplaySettings.h"

#include <cmath>

#include "core/tbAssert.h"
#include "data/tbFileSettings.h"

namespace {

/// A stored float outside [low, high] (NaN and the infinities included) would leave the
/// screen black and be written back at exit: it takes its default instead.
f32 ReadChecked(tbFileSettings& file, const char* key, f32 current, f32 low, f32 high, f32 fallback) {
    const f32 value = file.GetFloat(key, current);
    if (std::isfinite(value) && value >= low && value <= high) return value;
    tbLog("Display settings: %s %g is not in %g..%g; using %g\n", key, double(value), double(low), double(high),
          double(fallback));
    return fallback;
}

/// A stored integer outside [low, high] (other than `allowed`) cannot describe a window: it
/// takes the record's current value, its default.
int32 ReadCheckedInt(tbFileSettings& file, const char* key, int32 current, int32 low, int32 high, int32 allowed) {
    const int32 value = file.GetInt(key, current);
    if ((value >= low && value <= high) || value == allowed) return value;
    tbLog("Display settings: %s %i is not in %i..%i; using %i\n", key, value, low, high, current);
    return current;
}

constexpr int32 kIntMax = 0x7FFFFFFF;
// The lowest position a window may keep; below it a position counts as none stored.
constexpr int32 kLowestPosition = -99;

}  // namespace

// Key order is the file order.
void tbDisplaySettings::SaveTo(tbFileSettings& file) const {
    file.Clear();
    file.SetInt("version", version);
    file.SetInt("width", width);
    file.SetInt("height", height);
    file.SetInt("posX", posX);
    file.SetInt("posY", posY);
    file.SetInt("fullscreen", windowMode);
    file.SetInt("monitor", monitor);
    file.SetInt("vsync", vsync);
    file.SetInt("variableVSync", variableVSync);
    file.SetFloat("gamma", gamma);
    file.SetInt("border", border);
    file.SetFloat("screenSizeMultiplier", screenSizeMultiplier);
}

void tbDisplaySettings::LoadFrom(tbFileSettings& file) {
    version = file.GetInt("version", version);
    width = ReadCheckedInt(file, "width", width, 1, kIntMax, width);
    height = ReadCheckedInt(file, "height", height, 1, kIntMax, height);
    posX = ReadCheckedInt(file, "posX", posX, kLowestPosition, kIntMax, kNoPosition);
    posY = ReadCheckedInt(file, "posY", posY, kLowestPosition, kIntMax, kNoPosition);
    windowMode = ReadCheckedInt(file, "fullscreen", windowMode, 0, 2, windowMode);
    // The monitor is checked against the displays there are when the device starts.
    monitor = file.GetInt("monitor", monitor);
    vsync = ReadCheckedInt(file, "vsync", vsync, 0, 1, vsync);
    variableVSync = ReadCheckedInt(file, "variableVSync", variableVSync, 0, 1, 0);
    gamma = ReadChecked(file, "gamma", gamma, kMinGamma, kMaxGamma, kDefaultGamma);
    border = ReadCheckedInt(file, "border", border, 0, 1, border);
    screenSizeMultiplier = ReadChecked(file, "screenSizeMultiplier", screenSizeMultiplier, kMinMultiplier,
                                       kMaxMultiplier, kDefaultMultiplier);
}
