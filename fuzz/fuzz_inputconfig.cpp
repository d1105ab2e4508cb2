// Control files ("input.bin") from arbitrary bytes, read into the input configuration as the
// save thread reads it: a block of this version must come out with every flag 0 or 1 and every
// binding a pad input, a key or none, and written again it must read back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "framework/InputConfig.h"
#include "input/tbKeyboard.h"
#include "tbFuzzSetup.h"

namespace {
bool InRange(const InputConfig& c) {
    for (uint32 flag : {c.bValid, c.bControllerEnabled, c.bControllerStickEnabled, c.bValidKeyboard}) {
        if (flag > 1) return false;
    }
    for (int32 j = 0; j < InputConfig::kActionCount; ++j) {
        for (uint32 pad : {c.uInputGamepad[j], c.uInputGamepadAlt[j]}) {
            if (pad > InputConfig::kNoPadInput) return false;
        }
        for (uint32 key : {c.uInputKeyboard[j], c.uInputKeyboardAlt[j]}) {
            if (key >= uint32(tbKeyboard::kKeyCount) && key != InputConfig::kNoKey) return false;
        }
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tbFileSettings settings;
    settings.SetRepairLog("input.bin");
    if (settings.ReadBuffer(data, uint32(size)) != tbFileSettings::kRead_Ok) return 0;
    InputConfig config;
    config.Reset();
    config.Read(settings);
    if (config.uVersion != InputConfig::kVersion) {
        // Without an input system the upgrade takes no bindings from a controller.
        config.Upgrade(config.uVersion);
        return 0;
    }
    if (!InRange(config)) std::abort();

    tbFileSettings out;
    config.Write(out);
    uint32 length = 0;
    char* text = out.BuildText(&length);
    tbFileSettings back;
    back.ReadBuffer(text, length);
    tbFileReader::FreeBuffer(text);
    InputConfig again;
    again.Reset();
    again.Read(back);
    if (std::memcmp(&config, &again, sizeof(config)) != 0) std::abort();
    return 0;
}
