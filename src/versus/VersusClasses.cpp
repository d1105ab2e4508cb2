#include "versus/VersusClasses.h"

#include <cstdio>
#include <new>

#include "core/tbHash.h"
#include "framework/DialogueHooks.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "versus/BattleBGManager.h"
#include "versus/BattleCharacterTable.h"
#include "versus/BattleSettings.h"
#include "versus/VevavuzuZovaBattle.h"

namespace {

tbActor* MakeBackgroundManager(const EntityCreateArgs& args) {
    return new (std::nothrow) BattleBGManager(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

tbActor* MakeVevavuzuZovaBattle(const EntityCreateArgs& args) {
    return new (std::nothrow) VevavuzuZovaBattle(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

/// The dialogue's versus speaker: the slot fighter's portrait and palette, with its own speaker
/// key and the key its versus lines are written under (the same with "_vs").
bool VersusSpeaker(int32 slot, DialogueHooks::VersusSpeaker* out) {
    int32 palette = -1;
    if (!out || !BattleSettings::SetPlayerCharacterData(slot, nullptr, &palette, nullptr, true)) return false;
    const int32 character = BattleSettings::GetSlot(slot)->character;
    const char* key = BattleSettings::GetCharacterSpeaker(character);
    if (!key) return false;
    char second[96];
    snprintf(second, sizeof(second), "%s_vs", key);
    out->portrait = BattleCharacterTable::GetEntryCell(character, BattleCharacterTable::kPortraitColumn);
    out->paletteIndex = palette;
    out->keyHashes[0] = tbHash::HashString(key);
    out->keyHashes[1] = tbHash::HashString(second);
    return true;
}

}  // namespace

void VersusClasses::Register() {
    EntityFactory::RegisterClass("BattleBGManager", &MakeBackgroundManager);
    EntityFactory::RegisterClass("VevavuzuZovaBattle", &MakeVevavuzuZovaBattle);
    DialogueHooks::Get().getVersusSpeaker = &VersusSpeaker;
}
