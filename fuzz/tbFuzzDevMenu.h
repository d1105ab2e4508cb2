#pragma once

// A "devmenu.bin" from arbitrary bytes, read as the developer menu reads its own file: the
// engine's target checks what the menu keeps, the game's what the game goes on with.
#include <cstddef>
#include <cstdint>

#include "data/tbFileSettings.h"
#include "ui/tbDevMenu.h"

struct tbFuzzDevMenuFile {
    tbFileSettings file;
    char pinned[tbDevMenu::kPinnedMax] = "";
    uint32 gameType = 0;
    f32 info[tbDevMenu::kGameInfoCount] = {};

    /// False where the bytes are no settings file (or too large to be worth reading).
    bool Read(const uint8_t* data, size_t size) {
        if (size > (1u << 20)) return false;
        file.SetRepairLog("devmenu.bin");
        if (file.ReadBuffer(data, uint32(size)) != tbFileSettings::kRead_Ok) return false;
        tbDevMenu::ReadSettings(file, pinned, &gameType, info);
        return true;
    }
};
