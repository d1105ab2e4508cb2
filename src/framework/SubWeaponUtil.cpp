#include "framework/SubWeaponUtil.h"

#include "framework/ItemDefines.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "system/tbAchievements.h"

namespace {

// item type, magic cost, progress-flag mask, shop price, upgrade price
constexpr SubWeaponDefinition kSubWeapons[] = {
    {0, 0, 0, 0, 0},         {35, 4, 2, 2000, 0},    {36, 8, 128, 2000, 0},   {37, 2, 8, 3500, 0},
    {38, 6, 16, 3500, 0},    {39, 8, 32, 3500, 0},   {40, 6, 64, 3500, 0},    {41, 20, 256, 5000, 0},
    {42, 4, 4, 5000, 0},     {43, 6, 0, 1250, 0},    {44, 6, 0, 2500, 0},     {45, 0, 0, 0, 0},
    {46, 0, 0, 0, 0},        {149, 10, 0, 5, 4000},  {150, 10, 256, 5, 4000}, {151, 18, 0, 8, 4000},
    {152, 14, 0, 3, 4000},   {153, 18, 64, 7, 4000}, {154, 7, 2, 6, 4000},    {155, 10, 32, 5, 4000},
    {156, 25, 16, 7, 4000},  {157, 20, 4, 10, 4000}, {158, 40, 8, 10, 4000},  {159, 20, 128, 9, 4000},
    {160, 6, 0, 3500, 4000}, {197, 4, 0, 9, 4000},   {199, 5, 0, 9, 4000},    {191, 8, 0, 9, 4000},
    {190, 2, 0, 9, 4000},    {198, 10, 0, 9, 4000},  {196, 6, 0, 9, 4000},    {192, 14, 0, 9, 4000},
    {193, 14, 0, 9, 4000},   {195, 5, 0, 9, 4000},   {194, 20, 0, 9, 4000},   {200, 0, 0, 0, 0},
    {201, 0, 0, 0, 0},
};
static_assert(sizeof(kSubWeapons) / sizeof(kSubWeapons[0]) == SubWeaponUtil::kSubWeaponCount, "a row per slot");

/// The session modifier flags that halve or double every relic's cost.
constexpr int32 kFlag_HalfCostRelics = 76;
constexpr int32 kFlag_DoubleCostRelics = 77;
constexpr int32 kNoFlag = -1;

/// The session flag that makes one relic free, by slot (-1: none).
constexpr int32 kFreeFlags[SubWeaponUtil::kSubWeaponCount] = {
    kNoFlag, 6,  7,  8,  9,   10,  11, 12, 13, 14, 15, kNoFlag, kNoFlag, 6, 7,  8,  9,       10,      11,
    12,      13, 14, 15, 238, 239, 13, 12, 11, 10, 9,  8,       7,       6, 14, 15, kNoFlag, kNoFlag,
};

constexpr uint32 kCustomRelicCost = 1;
constexpr int32 kZovaArmorCheapRelics = 3;
constexpr int32 kZovaCheapFactor = 10;
constexpr int32 kZovaFactor = 25;
constexpr int32 kZovaGoldPerMissingUpgrade = 50;
/// uSubweaponTypeKill has a bit for the slots below 32 only.
constexpr int32 kKillMarkSlots = 32;

bool HasBits(uint64 mask, int32 first, int32 last) {
    const uint64 want = ((uint64(1) << (last - first + 1)) - 1) << first;
    return (mask & want) == want;
}

}  // namespace

namespace SubWeaponUtil {

const SubWeaponDefinition& GetSubWeapon(int32 slot) {
    if (slot < 0 || slot >= kSubWeaponCount) return kSubWeapons[0];
    return kSubWeapons[slot];
}

const ItemDefinition& GetSubWeaponItemData(int32 slot) { return ItemDefines::Get(GetSubWeapon(slot).itemType); }

int32 GetSubWeaponItemType(int32 slot) { return GetSubWeapon(slot).itemType; }

int32 GetSubWeaponIndex(int32 itemType) {
    // The first hero's relics and chalices sit in order from slot 1; the special pickup after
    // them has no slot of its own.
    if (itemType >= ItemDefines::kItem_FireWand && itemType <= ItemDefines::kItem_ChaliceSecond) {
        return itemType - (ItemDefines::kItem_FireWand - 1);
    }
    if (itemType == ItemDefines::kItem_SpecialPickup || itemType == ItemDefines::kItem_None) return 0;
    for (int32 slot = 0; slot < kSubWeaponCount; ++slot) {
        if (kSubWeapons[slot].itemType == itemType) return slot;
    }
    return 0;
}

int32 GetChaliceItemType(int32 slot) {
    const SaveData& save = SaveManager::GetSaveSlot();
    if (slot == kFirstChaliceSlot) return ItemDefines::kItem_IchorEmpty + int32(save.rChaliceContents[0]);
    if (slot == kSecondChaliceSlot) return ItemDefines::kItem_IchorEmpty + int32(save.rChaliceContents[1]);
    return 0;
}

int32 GetDecreeItemType(int32 slot) {
    const SaveData& save = SaveManager::GetSaveSlot();
    if (slot == kFirstDecreeSlot) return ItemDefines::kItem_DecreeEmpty + int32(save.rChaliceContents[0]);
    if (slot == kSecondDecreeSlot) return ItemDefines::kItem_DecreeEmpty + int32(save.rChaliceContents[1]);
    return 0;
}

bool HasAllGorvinRuzezeRelics(uint64 mask) { return HasBits(mask, 1, 12); }

bool HasAllDaveravEruzarCurios(uint64 mask) { return HasBits(mask, 13, 23); }

bool HasAllDaveravEruzarCuriosUpgraded(uint64 mask) {
    if (!HasAllDaveravEruzarCurios(mask)) return false;
    const SaveData& save = SaveManager::GetSaveSlot();
    for (int32 slot = 13; slot <= 23; ++slot) {
        if (save.rSubWeaponUpgradeLevel[slot] == 0) return false;
    }
    return true;
}

bool HasAllDoroDoduzuHeirlooms(uint64 mask) { return HasBits(mask, 25, 33); }

bool HasKilledWithAllRelics(uint64 mask) { return HasBits(mask, 1, 10); }

uint8 GetSubWeaponMagicCost(int32 /*playerIndex*/, int32 slot, bool applyModifiers) {
    uint8 cost = 0;
    if (slot >= 0 && slot < kSubWeaponCount) {
        cost = uint8(kSubWeapons[slot].magicCost & 0xFF);
    } else if (slot == kCustomRelicSlot) {
        cost = kCustomRelicCost;
    }
    if (!applyModifiers) return cost;
    if (g_sessionManager.IsFlagSet(kFlag_FreeRelics)) return 0;
    if (g_sessionManager.IsFlagSet(kFlag_HalfCostRelics)) {
        if (cost != 0) {
            cost = uint8(f32(cost) * 0.5f);
            if (cost == 0) cost = 1;
        }
    } else if (g_sessionManager.IsFlagSet(kFlag_DoubleCostRelics)) {
        cost = uint8(cost * 2);
    }
    const int32 freeFlag = slot >= 0 && slot < kSubWeaponCount ? kFreeFlags[slot] : kNoFlag;
    if (freeFlag != kNoFlag && g_sessionManager.IsFlagSet(freeFlag)) return 0;
    return cost;
}

int32 GetZovaGoldCost(int32 magicCost) {
    const SaveData& save = SaveManager::GetSaveSlot();
    if (save.uPlayerType != kPlayerType_Zova || save.uGameCompleteCount == 0) return magicCost;
    const int32 factor = int32(save.uPlayerArmor) == kZovaArmorCheapRelics ? kZovaCheapFactor : kZovaFactor;
    // A magic-upgrade count past the king's seven adds nothing rather than a wrapped amount.
    const int32 missing = save.uPlayerMagicUpgrade < uint32(kZovaMagicUpgradeCount)
                              ? kZovaMagicUpgradeCount - int32(save.uPlayerMagicUpgrade)
                              : 0;
    return magicCost * factor + missing * kZovaGoldPerMissingUpgrade;
}

int32 GetSubWeaponUpgradePrice(int32 slot) { return GetSubWeapon(slot).upgradePrice; }

void MarkSubWeaponKill(int32 slot) {
    // The kill word has no bits for the king's later heirlooms and decrees: a wrapped bit would
    // credit one of the first hero's relics.
    if (slot < 0 || slot >= kKillMarkSlots) return;
    SaveData& save = SaveManager::GetSaveSlot();
    const uint32 before = save.uSubweaponTypeKill;
    save.uSubweaponTypeKill |= 1u << slot;
    if (save.uSubweaponTypeKill == before) return;
    if (HasKilledWithAllRelics(save.uSubweaponTypeKill)) {
        tbAchievements::GetInstance()->Unlock(kAchievement_KilledWithAllRelics, 0.0f, false);
    }
}

}  // namespace SubWeaponUtil

uint32 GetSaveCounter(const SaveData& record, int32 slot) {
    if (slot < 0 || slot >= SubWeaponUtil::kSubWeaponCount) return 0;
    if (slot == SubWeaponUtil::kCaltropsSlot) return 1;
    return record.rSubWeaponUpgradeLevel[slot];
}
