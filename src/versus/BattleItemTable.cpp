#include "versus/BattleItemTable.h"

#include "versus/BattleSettings.h"

const BattleItem g_battleItems[BattleItemTable::kItemCount] = {
    {"shop_chicken_name", 0, 1, 0, 10},       {"battle_item_flying_chicken", 1, 1, 0, 29},
    {"shop_apple_name", 2, 1, 0, 9},          {"battle_item_bomb_platter", 3, 1, 0, 8},
    {"battle_item_bubble", 4, 0, 0, 13},      {"battle_item_bomb_bubble", 5, 0, 0, 12},
    {"battle_item_superbomb", 6, 0, 0, 21},   {"battle_item_potion", 7, 0, 1, 3},
    {"battle_item_magnet", 8, 0, 1, 1},       {"battle_item_damage", 9, 0, 1, 7},
    {"battle_item_griffin", 10, 0, 1, 5},     {"battle_item_fairyFollow", 11, 0, 1, 4},
    {"battle_item_hawfel", 20, 0, 1, 22},     {"battle_item_fairy", 13, 0, 1, 6},
    {"battle_item_lightning", 12, 0, 1, 2},   {"relic_ddvk_time_name", 14, 0, 1, 0},
    {"battle_item_mirror", 15, 0, 1, 28},     {"battle_item_laser", 16, 0, 1, 26},
    {"battle_item_bombbasket", 17, 0, 1, 23}, {"battle_item_propeller", 18, 0, 1, 27},
    {"battle_item_card", 19, 0, 1, 25},       {"battle_item_anvil", 21, 0, 1, 20},
    {"battle_item_orb", 22, 0, 1, 24},
};

const BattleItem* BattleItemTable::Get(int32 index) {
    return (index >= 0 && index < kItemCount) ? &g_battleItems[index] : nullptr;
}

namespace {
template <typename Test>
bool AnyBattleItemEnabled(Test test) {
    for (const BattleItem& item : g_battleItems) {
        if (test(item) && BattleSettings::IsItemEnabled(item.itemId)) return true;
    }
    return false;
}
}  // namespace

bool IsAnyBattlePowerupEnabled() {
    return AnyBattleItemEnabled([](const BattleItem& item) { return item.powerup != 0; });
}
bool IsAnyBattlePlatterEnabled() {
    return AnyBattleItemEnabled([](const BattleItem& item) { return item.platter != 0; });
}
bool IsAnyBattleBubbleEnabled() {
    return AnyBattleItemEnabled([](const BattleItem& item) { return item.platter == 0; });
}
