#include "towns/CardProgress.h"

#include "framework/DialogueTriggers.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "towns/CardRequirement.h"

namespace {

/// The battle word, with a name look-up where the word asks for one (-1 widened with its sign
/// for a name the card data does not have).
int64 CardProgressBattleWord(const CardRequirement& record) {
    if (record.battle == CardRequirement::kByName) return int64(DialogueTriggers::FindCardBattle(record.name));
    return int64(record.battle);
}

}  // namespace

bool CardProgress::IsRequirementMet(const CardRequirement& record) {
    if (record.battle == 0) return false;
    const SaveData& slot = SaveManager::GetSaveSlot();
    const int64 word = CardProgressBattleWord(record);
    if (record.kind != CardRequirement::kKind_Battle) {
        const uint64 mask = uint64(word);
        return (slot.uProgressFlags & mask) == mask;
    }
    const int64 index = record.battle == CardRequirement::kByName ? word : int64(uint32(record.battle));
    return index >= 0 && index <= 63 && slot.HasCardBattleWon(int32(index));
}

bool CardProgress::AreAllRequirementsMet(const CardRequirement* list, int32 count, int32 index) {
    if (!list || index < 0 || index >= count) return false;
    const CardRequirement& record = list[index];
    for (int32 i = 0; i < count && i < 64; ++i) {
        if ((record.prerequisites & (uint64(1) << i)) && !IsRequirementMet(list[i])) return false;
    }
    const uint64 progress = SaveManager::GetSaveSlot().uProgressFlags;
    return (progress & record.progressMask) == record.progressMask;
}
