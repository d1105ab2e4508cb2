#pragma once

#include "core/tbTypes.h"

struct ItemDefinition;
struct SaveData;

/// One sub-weapon slot: the heroes' usable relics, curios, heirlooms and decree holders.
struct SubWeaponDefinition {
    int32 itemType;
    int32 magicCost;         ///< its low byte is the cost
    int32 progressFlagMask;  ///< bits of uProgressFlags a shop waits for; 0 none
    int32 shopPrice;         ///< 0: not sold
    int32 upgradePrice;
};

/// Sub-weapon slots and their item types, relic costs and relic collections.
namespace SubWeaponUtil {

constexpr int32 kSubWeaponCount = 37;
constexpr int32 kChaliceContents_Size = 2;
/// The customisation relic the player object may select; it has no row.
constexpr int32 kCustomRelicSlot = 38;
constexpr int32 kFirstChaliceSlot = 11;
constexpr int32 kSecondChaliceSlot = 12;
constexpr int32 kFirstCurioSlot = 13;
constexpr int32 kCaltropsSlot = 24;
constexpr int32 kFirstHeirloomSlot = 25;
constexpr int32 kLastHeirloomSlot = 34;
constexpr int32 kFirstDecreeSlot = 35;
/// The session modifier flag that makes every relic free.
constexpr int32 kFlag_FreeRelics = 75;
constexpr int32 kSecondDecreeSlot = 36;
constexpr int32 kZovaMagicUpgradeCount = 7;
/// The store achievement for a kill with each of the first hero's ten relics.
constexpr int32 kAchievement_KilledWithAllRelics = 4;

/// The row of a slot; the empty row (slot 0) for a slot outside 0 to 36.
const SubWeaponDefinition& GetSubWeapon(int32 slot);
const ItemDefinition& GetSubWeaponItemData(int32 slot);
int32 GetSubWeaponItemType(int32 slot);
/// The slot of an item type; 0 when no row holds it.
int32 GetSubWeaponIndex(int32 itemType);
/// The chalice item (48 + contents) of slots 11 and 12; 0 for other slots.
int32 GetChaliceItemType(int32 slot);
/// The decree item (202 + contents) of slots 35 and 36; 0 for other slots.
int32 GetDecreeItemType(int32 slot);

bool HasAllGorvinRuzezeRelics(uint64 mask);
bool HasAllDaveravEruzarCurios(uint64 mask);
/// All curios 13 to 23 and each of them upgraded in the current save slot.
bool HasAllDaveravEruzarCuriosUpgraded(uint64 mask);
bool HasAllDoroDoduzuHeirlooms(uint64 mask);
bool HasKilledWithAllRelics(uint64 mask);

/// The magic a relic costs, with the session's cost modifiers and free-relic flags when
/// applyModifiers is set. The player index does not change the answer.
uint8 GetSubWeaponMagicCost(int32 playerIndex, int32 slot, bool applyModifiers);
/// What a relic costs in the king's completed campaign, where relics cost gold; the magic
/// cost unchanged everywhere else.
int32 GetZovaGoldCost(int32 magicCost);
int32 GetSubWeaponUpgradePrice(int32 slot);
/// Notes that the relic of `slot` defeated an enemy (the first hero's relics only count
/// toward the feat).
void MarkSubWeaponKill(int32 slot);

}  // namespace SubWeaponUtil

/// The upgrade level a record holds for a sub-weapon slot; the caltrops (slot 24) always
/// count 1, slots outside the table 0.
uint32 GetSaveCounter(const SaveData& record, int32 slot);
