#include "framework/DevoveItemTable.h"

#include "framework/SaveData.h"
#include "framework/SaveManager.h"

namespace {

using Row = DevoveItemTable::Row;
constexpr uint8 S = DevoveItemTable::kTier_Starting;
constexpr uint8 A = DevoveItemTable::kTier_Arcana;
constexpr uint8 P = DevoveItemTable::kTier_Potion;

// item, category, variant, group, tier, price; in display order
constexpr Row kDevoveItemTableRows[] = {
    {70, 0, 0, 0, S, 1000},  {72, 0, 2, 0, 0, 1000}, {71, 0, 1, 0, 1, 2000}, {73, 0, 3, 0, 2, 2500},
    {74, 0, 4, 0, 3, 2500},  {75, 0, 5, 0, 3, 3000}, {76, 2, 0, 2, S, 1000}, {77, 2, 1, 2, 0, 1500},
    {78, 2, 2, 2, 1, 1500},  {81, 2, 5, 2, 1, 2000}, {80, 2, 4, 2, 2, 2000}, {79, 2, 3, 2, 3, 3000},
    {82, 1, 0, 1, S, 2000},  {87, 1, 5, 1, 0, 2500}, {83, 1, 1, 1, 0, 3000}, {85, 1, 3, 1, 1, 3000},
    {84, 1, 2, 1, 2, 4000},  {86, 1, 4, 1, 3, 3000}, {88, 3, 0, 3, S, 2000}, {91, 3, 4, 3, 0, 2500},
    {92, 3, 5, 3, 1, 3500},  {90, 3, 3, 3, 2, 3500}, {89, 3, 1, 3, 3, 4000}, {62, 5, 0, 6, P, 0},
    {93, 4, 0, 6, A, 4000},  {94, 4, 1, 6, A, 4000}, {95, 4, 3, 6, A, 4000}, {96, 4, 0, 6, A, 5000},
    {97, 4, 0, 6, A, 5000},  {98, 4, 0, 6, A, 5000}, {99, 4, 0, 6, A, 5000}, {100, 4, 0, 6, A, 5000},
    {101, 4, 0, 6, A, 5000},
};
static_assert(sizeof(kDevoveItemTableRows) / sizeof(kDevoveItemTableRows[0]) == DevoveItemTable::kRowCount, "33 rows");

constexpr Row kSentinel = {0, -1, 0, DevoveItemTable::kGroup_Other, 0, 0};
constexpr int32 kEquipmentWords = 10;
constexpr int32 kSeenBits = 32;

int32 FindIndex(int32 item) {
    for (int32 i = 0; i < DevoveItemTable::kRowCount; ++i) {
        if (kDevoveItemTableRows[i].item == item) return i;
    }
    return -1;
}

/// The ownership bit of a row: its index among the rows of its group, in table order.
int32 GroupIndex(int32 index) {
    int32 bit = 0;
    for (int32 i = 0; i < index; ++i) {
        if (kDevoveItemTableRows[i].group == kDevoveItemTableRows[index].group) ++bit;
    }
    return bit;
}

bool IsRowCollected(const SaveData& slot, int32 index) {
    const Row& row = kDevoveItemTableRows[index];
    if (row.tier == DevoveItemTable::kTier_Starting) return true;
    if (row.category < 0 || row.category >= kEquipmentWords) return false;
    return (slot.rPlayerEquipmentCollected[row.category] >> GroupIndex(index)) & 1u;
}

void SetRowCollected(SaveData& slot, int32 index) {
    slot.rPlayerEquipmentCollected[kDevoveItemTableRows[index].category] |= 1u << GroupIndex(index);
}

bool IsRowSeen(const SaveData& slot, int32 index) {
    const Row& row = kDevoveItemTableRows[index];
    if (row.tier >= DevoveItemTable::kTier_AlwaysSeen || row.category == DevoveItemTable::kCategory_Arcana) return true;
    return index < kSeenBits && ((slot.uEquipmentNotify >> index) & 1u);
}

/// The collected item of the category after (or, walking back, before) `current` in table
/// order, wrapping round to the first found when `current` is in the table.
int32 WalkCollected(int32 category, int32 current, int32 step) {
    const SaveData& slot = SaveManager::GetSaveSlot();
    int32 first = 0;
    bool passed = current == 0;
    bool found = false;
    const int32 start = step > 0 ? 0 : DevoveItemTable::kRowCount - 1;
    for (int32 i = start; i >= 0 && i < DevoveItemTable::kRowCount; i += step) {
        const bool candidate = kDevoveItemTableRows[i].category == category && IsRowCollected(slot, i);
        if (current != 0 && kDevoveItemTableRows[i].item == current) {
            // The current item wraps round to itself when it is the only one collected.
            if (candidate && first == 0) first = kDevoveItemTableRows[i].item;
            found = passed = true;
            continue;
        }
        if (!candidate) continue;
        if (first == 0) first = kDevoveItemTableRows[i].item;
        if (passed) return kDevoveItemTableRows[i].item;
    }
    return found ? first : 0;
}

}  // namespace

const Row& DevoveItemTable::GetRow(int32 index) {
    if (index < 0 || index >= kRowCount) return kSentinel;
    return kDevoveItemTableRows[index];
}

const Row& DevoveItemTable::FindRow(int32 item) { return GetRow(FindIndex(item)); }

int32 DevoveItemTable::GetGroupIndex(int32 item) {
    const int32 index = FindIndex(item);
    return index < 0 ? -1 : GroupIndex(index);
}

bool DevoveItemTable::IsCollected(const SaveData& slot, int32 item) {
    const int32 index = FindIndex(item);
    return index >= 0 && IsRowCollected(slot, index);
}

bool DevoveItemTable::IsOwnedByCurrentSave(int32 item) { return IsCollected(SaveManager::GetSaveSlot(), item); }

void DevoveItemTable::SetCollected(SaveData& slot, int32 item) {
    const int32 index = FindIndex(item);
    if (index >= 0) SetRowCollected(slot, index);
}

void DevoveItemTable::SetCollectedCurrent(int32 item) { SetCollected(SaveManager::GetSaveSlot(), item); }

void DevoveItemTable::SetCollectedUpToTier(uint8 tier) {
    SaveData& slot = SaveManager::GetSaveSlot();
    for (int32 i = 0; i < kRowCount; ++i) {
        if (kDevoveItemTableRows[i].tier <= tier) SetRowCollected(slot, i);
    }
}

void DevoveItemTable::MarkSeen(int32 item) {
    // The seen word has a bit for the first 32 rows; the last row is an arcana, seen anyway.
    const int32 index = FindIndex(item);
    if (index >= 0 && index < kSeenBits) SaveManager::GetSaveSlot().uEquipmentNotify |= 1u << index;
}

bool DevoveItemTable::IsSeen(int32 item) {
    const int32 index = FindIndex(item);
    return index >= 0 && IsRowSeen(SaveManager::GetSaveSlot(), index);
}

bool DevoveItemTable::HasUnseenInCategory(int32 category) {
    const SaveData& slot = SaveManager::GetSaveSlot();
    if (category == kCategory_Potion) return slot.uPlayerPotion > 0 && !IsSeen(kPotionItem);
    for (int32 i = 0; i < kRowCount; ++i) {
        if (kDevoveItemTableRows[i].category == category && IsRowCollected(slot, i) && !IsRowSeen(slot, i)) return true;
    }
    return false;
}

bool DevoveItemTable::AllCollected() {
    const SaveData& slot = SaveManager::GetSaveSlot();
    for (int32 i = 0; i < kRowCount; ++i) {
        if (kDevoveItemTableRows[i].item != kPotionItem && !IsRowCollected(slot, i)) return false;
    }
    return true;
}

bool DevoveItemTable::AllCollectedUpToTier(uint8 tier) {
    const SaveData& slot = SaveManager::GetSaveSlot();
    for (int32 i = 0; i < kRowCount; ++i) {
        if (kDevoveItemTableRows[i].tier <= tier && !IsRowCollected(slot, i)) return false;
    }
    return true;
}

int32 DevoveItemTable::CountCollected() { return CountCollected(SaveManager::GetSaveSlot()); }

int32 DevoveItemTable::CountCollected(const SaveData& slot) {
    int32 count = slot.uMealsToServe == 1 ? 1 : 0;
    for (int32 i = 0; i < kRowCount; ++i) {
        if (kDevoveItemTableRows[i].item != kPotionItem && IsRowCollected(slot, i)) ++count;
    }
    return count;
}

int32 DevoveItemTable::NextCollected(int32 category, int32 current) { return WalkCollected(category, current, 1); }

int32 DevoveItemTable::PrevCollected(int32 category, int32 current) { return WalkCollected(category, current, -1); }
