// The developer menu's game keys of a "devmenu.bin" from arbitrary bytes, read as the menu reads
// them when it opens: the multiplayer flag, the page shown, the versus set-up and a pinned boot's
// hero type and equipment. Whatever the file holds, what the game goes on with is in range.
#include <cstdint>
#include <cstdlib>

#include "devscreens/gkDevMenu.h"
#include "framework/SaveManager.h"
#include "tbFuzzDevMenu.h"
#include "tbFuzzSetup.h"
#include "versus/BattleSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tbFuzzDevMenuFile read;
    if (!read.Read(data, size)) return 0;

    int32 multiplayer = -1;
    gkDevMenu::ReadGameKeys(read.file, &multiplayer);
    if (multiplayer != 0 && multiplayer != 1) std::abort();
    if (BattleSettings::GetMode() < 0 || BattleSettings::GetMode() >= BattleSettings::kModeCount) std::abort();
    for (int32 i = 0; i < BattleSettings::kDevMenuSlotCount; ++i) {
        const BattleSettings::Slot* slot = BattleSettings::GetSlot(i);
        if (slot->character < BattleSettings::kNoCharacter || slot->character >= BattleSettings::kCharacterCount)
            std::abort();
        if (slot->computerLevel < 0 || slot->computerLevel > BattleSettings::kMaxComputerLevel) std::abort();
    }

    // A slot without a player takes the pinned hero; the next input starts from an empty one.
    g_saveSlot.m_rPlayerName[0] = '\0';
    gkDevMenu::ApplyGameType(read.gameType, read.info);
    if (read.gameType >= 1 && read.gameType <= 3 && g_saveSlot.uPlayerType != read.gameType) std::abort();
    return 0;
}
