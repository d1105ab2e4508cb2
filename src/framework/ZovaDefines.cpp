#include "framework/ZovaDefines.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"

namespace {

struct AbilityPrice {
    int32 itemType;
    int32 price;
};
constexpr AbilityPrice kAbilityPrices[] = {{213, 2800},  {214, 3000},  {215, 2200},  {218, 10000},
                                           {219, 10000}, {220, 20000}, {221, 10000}, {223, 99999}};

const ZovaDefines::ConditionRow* s_conditionRows = nullptr;
int32 s_conditionRowCount = 0;
uint32 s_metMask = 0;

}  // namespace

namespace ZovaDefines {

uint32 GetAbilityMask(int32 itemType) {
    if (itemType < kFirstAbility || itemType > kLastAbility) return 0;
    return 1u << (itemType - kFirstAbility);
}

bool IsAbilityOwnedInSlot(const SaveData& slot, int32 itemType) {
    return (slot.uPlayerUpgrades & GetAbilityMask(itemType)) != 0;
}

bool IsAbilityOwned(int32 itemType) { return IsAbilityOwnedInSlot(SaveManager::GetSaveSlot(), itemType); }

bool IsAbilityActive(int32 itemType) {
    const SaveData& slot = SaveManager::GetSaveSlot();
    if (slot.uPlayerType != kPlayerType_Zova) return false;
    const uint32 mask = GetAbilityMask(itemType);
    return (slot.uPlayerUpgrades & mask) != 0 && (slot.uPlayerUpgradesActive & mask) != 0;
}

int32 GetAbilityPrice(int32 itemType) {
    for (const AbilityPrice& row : kAbilityPrices) {
        if (row.itemType == itemType) return row.price;
    }
    return 0;
}

void CheckMapAchievement() {
    static bool s_told = false;
    tbLogOnce(s_told, "ZovaDefines: the king's map achievement is not built; it stays 0\n");
}

f32 GetMapCompletion() {
    static bool s_told = false;
    tbLogOnce(s_told, "ZovaDefines: the king's map completion is not built; it stays 0\n");
    return 0.0f;
}

f32 GetCardCompletion() { return SaveManager::GetSaveSlot().GetCardCompletion(); }

ConditionRow GetConditionRow(int32 n) {
    if (s_conditionRows) return n >= 0 && n < s_conditionRowCount ? s_conditionRows[n] : ConditionRow();
    static bool s_told = false;
    tbLogOnce(s_told, "ZovaDefines: the king's courtier table is not built; no courtier comes\n");
    return ConditionRow();
}

bool IsConditionMet(int32 n) {
    return s_conditionRows && n >= 0 && n < s_conditionRowCount && n < 32 && (s_metMask & (1u << n)) != 0;
}

void SetConditionRows(const ConditionRow* rows, int32 count, uint32 metMask) {
    s_conditionRows = rows;
    s_conditionRowCount = rows ? count : 0;
    s_metMask = rows ? metMask : 0;
}

}  // namespace ZovaDefines
