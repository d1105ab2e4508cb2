#pragma once

#include "core/tbTypes.h"

/// One item the versus options can switch: its name key, the item id that indexes the set-up's
/// enable and availability masks, its two group flags and its icon frame of the items menu.
struct BattleItem {
    const char* nameKey;
    int32 itemId;
    uint8 platter;
    uint8 powerup;
    int32 iconFrame;
};

namespace BattleItemTable {
constexpr int32 kItemCount = 23;
/// The rows of the table, in its order (the items menu's order; a row is not an item id).
enum Row : int32 {
    kRow_Chicken = 0,
    kRow_FlyingChicken,
    kRow_Apple,
    kRow_BombPlatter,
    kRow_Bubble,
    kRow_BombBubble,
    kRow_Superbomb,
    kRow_Potion,
    kRow_Magnet,
    kRow_Damage,
    kRow_Griffin,
    kRow_FairyFollow,
    kRow_Hawfel,
    kRow_Fairy,
    kRow_Lightning,
    kRow_TimeSlow,
    kRow_Mirror,
    kRow_Laser,
    kRow_BombBasket,
    kRow_Propeller,
    kRow_Card,
    kRow_Anvil,
    kRow_Orb,
    kRowCount
};
static_assert(kRowCount == kItemCount, "a name for every row");

/// Null for an index outside the table.
const BattleItem* Get(int32 index);
}  // namespace BattleItemTable

/// Whether the set-up has some item of a group in play (`BattleSettings::IsItemEnabled`): a
/// power-up, a platter item, an item without the platter flag.
bool IsAnyBattlePowerupEnabled();
bool IsAnyBattlePlatterEnabled();
bool IsAnyBattleBubbleEnabled();

extern const BattleItem g_battleItems[BattleItemTable::kItemCount];
