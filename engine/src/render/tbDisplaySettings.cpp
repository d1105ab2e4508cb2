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
    width = file.GetInt("width", width);
    height = file.GetInt("height", height);
    posX = file.GetInt("posX", posX);
    posY = file.GetInt("posY", posY);
    windowMode = file.GetInt("fullscreen", windowMode);
    monitor = file.GetInt("monitor", monitor);
    vsync = file.GetInt("vsync", vsync);
    variableVSync = file.GetInt("variableVSync", variableVSync);
    gamma = ReadChecked(file, "gamma", gamma, kMinGamma, kMaxGamma, kDefaultGamma);
    border = file.GetInt("border", border);
    screenSizeMultiplier = ReadChecked(file, "screenSizeMultiplier", screenSizeMultiplier, kMinMultiplier,
                                       kMaxMultiplier, kDefaultMultiplier);
}
