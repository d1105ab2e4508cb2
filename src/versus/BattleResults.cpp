#include "versus/BattleResults.h"

#include "versus/BattleSettings.h"

BattleResults::Record BattleResults::s_records[kSlotCount];
BattleResults::Record BattleResults::s_story[kSlotCount];

BattleResults::Record* BattleResults::Get(int32 slot, bool story) {
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    return story ? &s_story[slot] : &s_records[slot];
}

bool BattleResults::IsWinner(int32 slot) { return BattleSettings::HasSlotWon(slot); }

void BattleResults::SetWinner(int32 slot, bool won) {
    if (BattleSettings::Slot* setup = BattleSettings::GetSlot(slot)) setup->won = won;
}

void BattleResults::Reset() {
    for (int32 slot = 0; slot < kSlotCount; ++slot) s_records[slot] = s_story[slot] = Record();
}
