#include "framework/DevoveItemTable.h"

#include "framework/SaveData.h"
#include "framework/SaveManager.h"

namespace {

using Row = DevoveItemTable::Row;
constexpr int8 S = DevoveItemTable::kLevel_Starting;
constexpr int8 A = DevoveItemTable::kLevel_Arcana;
constexpr int8 T = DevoveItemTable::kLevel_Tonic;

// item, kind, variant, recipe column, recipe level, price; in display order
constexpr Row kRows[] = {
    {70, 0, 0, 0, S, 1000},  {72, 0, 2, 0, 0, 1000},  {71, 0, 1, 0, 1, 2000},  {73, 0, 3, 0, 2, 2500},
    {74, 0, 4, 0, 3, 2500},  {75, 0, 5, 0, 3, 3000},  {76, 2, 0, 2, S, 1000},  {77, 2, 1, 2, 0, 1500},
    {78, 2, 2, 2, 1, 1500},  {81, 2, 5, 2, 1, 2000},  {80, 2, 4, 2, 2, 2000},  {79, 2, 3, 2, 3, 3000},
    {82, 1, 0, 1, S, 2000},  {87, 1, 5, 1, 0, 2500},  {83, 1, 1, 1, 0, 3000},  {85, 1, 3, 1, 1, 3000},
    {84, 1, 2, 1, 2, 4000},  {86, 1, 4, 1, 3, 3000},  {88, 3, 0, 3, S, 2000},  {91, 3, 4, 3, 0, 2500},
    {92, 3, 5, 3, 1, 3500},  {90, 3, 3, 3, 2, 3500},  {89, 3, 1, 3, 3, 4000},  {62, 5, 0, 6, T, 0},
    {93, 4, 0, 6, A, 4000},  {94, 4, 1, 6, A, 4000},  {95, 4, 3, 6, A, 4000},  {96, 4, 0, 6, A, 5000},
    {97, 4, 0, 6, A, 5000},  {98, 4, 0, 6, A, 5000},  {99, 4, 0, 6, A, 5000},  {100, 4, 0, 6, A, 5000},
    {101, 4, 0, 6, A, 5000},
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == DevoveItemTable::kRowCount, "33 rows");

constexpr Row kSentinel = {0, -1, 0, DevoveItemTable::kRecipeColumn_None, 0, 0};
constexpr int32 kEquipmentWords = 10;

/// The ownership bit of a row: its index among the rows of its recipe column, in table order.
int32 OwnershipBit(int32 index) {
    int32 bit = 0;
    for (int32 i = 0; i < index; ++i) {
        if (kRows[i].recipeColumn == kRows[index].recipeColumn) ++bit;
    }
    return bit;
}

bool IsRowOwned(const SaveData& record, int32 index) {
    const Row& row = kRows[index];
    if (row.recipeLevel == DevoveItemTable::kLevel_Starting) return true;
    if (row.kind < 0 || row.kind >= kEquipmentWords) return false;
    return (record.rPlayerEquipmentCollected[row.kind] >> OwnershipBit(index)) & 1u;
}

}  // namespace

const Row& DevoveItemTable::GetRow(int32 index) {
    if (index < 0 || index >= kRowCount) return kSentinel;
    return kRows[index];
}

int32 DevoveItemTable::FindRowIndex(int32 item) {
    if (item == 0) return -1;
    for (int32 i = 0; i < kRowCount; ++i) {
        if (kRows[i].item == item) return i;
    }
    return -1;
}

const Row& DevoveItemTable::FindRow(int32 item) { return GetRow(FindRowIndex(item)); }

bool DevoveItemTable::IsOwned(const SaveData& record, int32 item) {
    const int32 index = FindRowIndex(item);
    return index >= 0 && IsRowOwned(record, index);
}

bool DevoveItemTable::IsOwnedByCurrentSave(int32 item) { return IsOwned(SaveManager::GetSaveSlot(), item); }

void DevoveItemTable::SetOwned(SaveData& record, int32 item) {
    const int32 index = FindRowIndex(item);
    if (index < 0) return;
    record.rPlayerEquipmentCollected[kRows[index].kind] |= 1u << OwnershipBit(index);
}

void DevoveItemTable::MarkSeen(int32 item) {
    const int32 index = FindRowIndex(item);
    if (index >= 0) SaveManager::GetSaveSlot().uEquipmentNotify |= 1u << index;
}

bool DevoveItemTable::IsSeen(int32 item) {
    const int32 index = FindRowIndex(item);
    if (index < 0) return false;
    const Row& row = kRows[index];
    if (row.recipeLevel == kLevel_Starting || row.kind == kKind_Arcana) return true;
    return (SaveManager::GetSaveSlot().uEquipmentNotify >> index) & 1u;
}

bool DevoveItemTable::HasUnseenOfKind(int32 kind) {
    const SaveData& save = SaveManager::GetSaveSlot();
    if (kind == kKind_Tonic) return save.uPlayerPotion > 0 && !IsSeen(kTonicItem);
    for (int32 i = 0; i < kRowCount; ++i) {
        if (kRows[i].kind == kind && IsRowOwned(save, i) && !IsSeen(kRows[i].item)) return true;
    }
    return false;
}

int32 DevoveItemTable::GetNextOwned(int32 kind, int32 after) {
    const SaveData& save = SaveManager::GetSaveSlot();
    int32 first = 0;
    bool passed = after == 0;
    bool found = false;
    for (int32 i = 0; i < kRowCount; ++i) {
        const bool candidate = kRows[i].kind == kind && IsRowOwned(save, i);
        if (after != 0 && kRows[i].item == after) {
            // The current item wraps round to itself when it is the only one owned.
            if (candidate && first == 0) first = kRows[i].item;
            found = passed = true;
            continue;
        }
        if (!candidate) continue;
        if (first == 0) first = kRows[i].item;
        if (passed) return kRows[i].item;
    }
    return found ? first : 0;
}

int32 DevoveItemTable::GetPreviousOwned(int32 kind, int32 before) {
    const SaveData& save = SaveManager::GetSaveSlot();
    int32 last = 0;
    bool passed = before == 0;
    bool found = false;
    for (int32 i = kRowCount - 1; i >= 0; --i) {
        const bool candidate = kRows[i].kind == kind && IsRowOwned(save, i);
        if (before != 0 && kRows[i].item == before) {
            // The current item wraps round to itself when it is the only one owned.
            if (candidate && last == 0) last = kRows[i].item;
            found = passed = true;
            continue;
        }
        if (!candidate) continue;
        if (last == 0) last = kRows[i].item;
        if (passed) return kRows[i].item;
    }
    return found ? last : 0;
}
