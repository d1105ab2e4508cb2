#include "versus/BattlePlatterLoot.h"

#include "versus/BattleItemSpawner.h"
#include "versus/BattleItemTable.h"

namespace {

// Food is the common loot; a bomb under the lid is the surprise. The kinds are the platter's:
// 0 apple, 2 chicken, 3 bomb, 8 flying chicken.
constexpr int32 kLootApple = 0, kLootChicken = 2, kLootBomb = 3, kLootFlyingChicken = 8;
// One weight per platter row of the item table, from its first row on.
constexpr BattlePlatterLoot::Weight kPlatterFoodWeights[] = {
    {kLootChicken, 4.0f},        // kRow_Chicken
    {kLootFlyingChicken, 1.5f},  // kRow_FlyingChicken
    {kLootApple, 5.0f},          // kRow_Apple
    {kLootBomb, 1.5f},           // kRow_BombPlatter
};
static_assert(sizeof(kPlatterFoodWeights) / sizeof(kPlatterFoodWeights[0]) == BattleItemTable::kRow_BombPlatter + 1,
              "a weight for each platter row");

}  // namespace

BattlePlatterLoot::Weight BattlePlatterLoot::GetWeight(int32 row) {
    const BattleItem* item = BattleItemTable::Get(row);
    if (!item || !item->platter || row >= int32(sizeof(kPlatterFoodWeights) / sizeof(kPlatterFoodWeights[0])))
        return {kNoLoot, 0.0f};
    return kPlatterFoodWeights[row];
}

int32 BattlePlatterLoot::BuildThresholds(f32 thresholds[kThresholdMax], int32 kinds[kThresholdMax]) {
    f32 total = 0.0f;
    int32 count = 0;
    for (int32 row = 0; row < BattleItemTable::kItemCount && count < kThresholdMax; ++row) {
        const Weight w = GetWeight(row);
        if (w.weight <= 0.0f || !BattleItemSpawner::IsRowInPlay(row)) continue;
        total += w.weight;
        thresholds[count] = total;
        kinds[count] = w.kind;
        ++count;
    }
    for (int32 i = 0; i < count; ++i) thresholds[i] /= total;
    if (count > 0) thresholds[count - 1] = 1.0f;
    return count;
}

int32 BattlePlatterLoot::Choose(f32 unit, bool targetMode) {
    f32 thresholds[kThresholdMax];
    int32 kinds[kThresholdMax];
    const int32 count = BuildThresholds(thresholds, kinds);
    if (count == 0) return kNoLoot;
    const f32 value = targetMode ? unit * kTargetRange : unit;
    for (int32 i = 0; i < count; ++i) {
        if (value <= thresholds[i]) return kinds[i];
    }
    return kTargetBonusKind;
}
