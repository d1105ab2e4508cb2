#pragma once

#include "core/tbTypes.h"

struct SaveData;

/// The king hero's abilities and cosmetics (item types 213 to 223), kept as bits of the save
/// slot: owned in uPlayerUpgrades, switched on in uPlayerUpgradesActive.
namespace ZovaDefines {

constexpr int32 kFirstAbility = 213;
constexpr int32 kLastAbility = 223;
/// The ability items that dress the airship hub in its second and third style.
constexpr int32 kAbility_FancyHub = 219;
constexpr int32 kAbility_FancierHub = 220;
constexpr int32 kAbility_FancyHUD = 218;
constexpr int32 kAbility_FancyCards = 221;
constexpr int32 kAchievement_CartographyZova = 89;

/// 1 << (type - 213) for the ability types; 0 for any other type.
uint32 GetAbilityMask(int32 itemType);
bool IsAbilityOwnedInSlot(const SaveData& slot, int32 itemType);
/// Owned in the current save slot.
bool IsAbilityOwned(int32 itemType);
/// Owned and switched on in the current save slot.
bool IsAbilityActive(int32 itemType);
int32 GetAbilityPrice(int32 itemType);

/// The king's map completion is not built: the achievement is never granted and its fraction
/// is 0 (each says so once in the log).
void CheckMapAchievement();
f32 GetMapCompletion();
/// The working slot's share of the cards it holds, has lost or has given away.
f32 GetCardCompletion();

/// One row of the king campaign's courtier condition table: the courtier's bundle, a condition
/// index (-1 none) and three palette values (-1 none).
struct ConditionRow {
    const char* bundle = "";
    int32 condition = -1;
    int32 palettes[3] = {-1, -1, -1};
};
/// The courtier table is not built: every row is empty (no courtier, logged once) unless
/// rows were installed.
ConditionRow GetConditionRow(int32 n);
/// No condition is met while the table is not built, unless rows were installed with the
/// conditions that are to read as met.
bool IsConditionMet(int32 n);
/// Installs rows in place of the empty table (null restores it); the caller keeps them alive.
/// Bit n of `metMask` makes row n's condition read as met.
void SetConditionRows(const ConditionRow* rows, int32 count, uint32 metMask = 0);

}  // namespace ZovaDefines
