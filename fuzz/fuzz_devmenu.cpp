// Developer menu files ("devmenu.bin") from arbitrary bytes, read as the menu reads its own:
// the pinned state must come out terminated within its buffer and the game information finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/tbFileSettings.h"
#include "tbFuzzSetup.h"
#include "ui/tbDevMenu.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tbFileSettings file;
    file.SetRepairLog("devmenu.bin");
    if (file.ReadBuffer(data, uint32(size)) != tbFileSettings::kRead_Ok) return 0;
    char pinned[tbDevMenu::kPinnedMax] = "";
    uint32 gameType = 0;
    f32 info[tbDevMenu::kGameInfoCount] = {};
    tbDevMenu::ReadSettings(file, pinned, &gameType, info);
    if (!std::memchr(pinned, '\0', sizeof(pinned))) std::abort();
    for (const f32 value : info) {
        if (!std::isfinite(value)) std::abort();
    }
    return 0;
}
