#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class gkEnv;
class tbActor;
class tbEnv;

/// What each row of the battle item table becomes when the battle manager's spawner drops it:
/// a platter for the food and bomb platters, a bonus bubble (holding a power-up or a bomb), a big
/// bomb, or the item's own pickup hopping out over the floor.
namespace BattleItemMaker {
/// The item id of the item definitions a table row's pickup carries; -1 for the rows that drop
/// no pickup of their own (the platters, the bubbles, the big bomb).
int32 GetPickupId(int32 row);
/// The platter's entity type.
constexpr int32 kPlatterType = 14;
constexpr int32 kBubbleRow = 4, kBombBubbleRow = 5, kSuperBombRow = 6;
/// The plain bomb a bomb bubble holds.
constexpr int32 kBombItem = 253;

/// The spawner's maker: builds and adds the row's actor at `position`; null when it cannot.
tbActor* Make(gkEnv* env, int32 row, const tbVector3& position);
/// The bubble's release: the item's pickup bursts out at `position`.
tbActor* Release(tbEnv* env, int32 itemId, const tbVector3& position);
/// Installs both with the battle manager's spawner and the bubble.
void Install();
}  // namespace BattleItemMaker
