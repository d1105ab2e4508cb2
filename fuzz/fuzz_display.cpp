// Display settings files ("render.bin") from arbitrary bytes, read into the device's record
// over its defaults: every value must come out in its range, and the record written again must
// read back the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "render/tbDisplaySettings.h"
#include "tbFuzzSetup.h"

namespace {
bool InRange(const tbDisplaySettings& s) {
    const bool position = (s.posX >= -99 || s.posX == tbDisplaySettings::kNoPosition) &&
                          (s.posY >= -99 || s.posY == tbDisplaySettings::kNoPosition);
    return s.width >= 1 && s.height >= 1 && position && s.windowMode >= 0 && s.windowMode <= 2 && s.vsync >= 0 &&
           s.vsync <= 1 && s.variableVSync >= 0 && s.variableVSync <= 1 && s.border >= 0 && s.border <= 1 &&
           std::isfinite(s.gamma) && s.gamma >= tbDisplaySettings::kMinGamma &&
           s.gamma <= tbDisplaySettings::kMaxGamma && std::isfinite(s.screenSizeMultiplier) &&
           s.screenSizeMultiplier >= tbDisplaySettings::kMinMultiplier &&
           s.screenSizeMultiplier <= tbDisplaySettings::kMaxMultiplier;
}

bool Same(const tbDisplaySettings& a, const tbDisplaySettings& b) {
    return a.version == b.version && a.width == b.width && a.height == b.height && a.posX == b.posX &&
           a.posY == b.posY && a.border == b.border && a.windowMode == b.windowMode && a.monitor == b.monitor &&
           a.vsync == b.vsync && a.variableVSync == b.variableVSync && a.gamma == b.gamma &&
           a.screenSizeMultiplier == b.screenSizeMultiplier;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tbFileSettings file;
    file.SetRepairLog("render.bin");
    if (file.ReadBuffer(data, uint32(size)) != tbFileSettings::kRead_Ok) return 0;
    tbDisplaySettings settings;
    settings.width = 1920;
    settings.height = 1080;
    settings.LoadFrom(file);
    if (!InRange(settings)) std::abort();

    tbFileSettings out;
    settings.SaveTo(out);
    uint32 length = 0;
    char* text = out.BuildText(&length);
    tbFileSettings back;
    back.ReadBuffer(text, length);
    tbFileReader::FreeBuffer(text);
    tbDisplaySettings again;
    again.LoadFrom(back);
    if (!Same(settings, again)) std::abort();
    return 0;
}
