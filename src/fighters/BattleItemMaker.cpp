#include "fighters/BattleItemMaker.h"

#include <new>

#include "fighters/BonusBubbleItem.h"
#include "framework/EntityFactory.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/Bomb.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "pickups/Pickup.h"
#include "versus/BattleItemSpawner.h"
#include "versus/BattleItemTable.h"

namespace {

// The pickup of each table row, in the table's order; -1 where the row drops something else.
constexpr int32 kBattleRowPickupIds[BattleItemTable::kItemCount] = {
    -1,  -1,  -1,  -1,                  // the chicken, the flying chicken, the apple, the bomb platter
    -1,  -1,  -1,                       // the bubble, the bomb bubble, the big bomb
    235, 236, 237, 238, 239, 250, 241,  // potion, magnet, damage, griffin, fairy companion, hawfel, rod
    240, 242, 244, 245, 246, 247, 248,  // lightning, time slow, mirror, laser, basket, propeller, card
    251, 252,                           // anvil, orb
};

/// A random power-up row in play for a bubble to hold; the bubble holds nothing when none is.
int32 PickBubblePowerup() {
    int32 rows[BattleItemTable::kItemCount];
    int32 count = 0;
    for (int32 row = 0; row < BattleItemTable::kItemCount; ++row) {
        const BattleItem* item = BattleItemTable::Get(row);
        if (item && item->powerup && kBattleRowPickupIds[row] >= 0 && BattleItemSpawner::IsRowInPlay(row))
            rows[count++] = row;
    }
    return count > 0 ? kBattleRowPickupIds[rows[tbRandom::Next() % uint32(count)]] : BonusBubbleItem::kNoItem;
}

/// A platter has no body of its own in a versus match: it is set down on the floor under its
/// drop point, or left at the point when nothing is below it.
constexpr f32 kFloorSearch = 16.0f, kPlatterRest = 0.6f;
constexpr uint32 kFloorMask = kPhysCategory_Level | kPhysCategory_Soft | kPhysCategory_Platform;

tbVector3 OnFloor(gkEnv* env, const tbVector3& at, f32 rest) {
    tbPhysicsWorldComponent* world = env->GetPhysicsWorld();
    if (!world) return at;
    const tbRayCastResult hit = world->RayCast(at, at - tbVector3(0.0f, kFloorSearch, 0.0f), kFloorMask);
    return hit.m_hit ? tbVector3(at.x, hit.m_point.y + rest, at.z) : at;
}

}  // namespace

int32 BattleItemMaker::GetPickupId(int32 row) {
    return (row >= 0 && row < BattleItemTable::kItemCount) ? kBattleRowPickupIds[row] : -1;
}

tbActor* BattleItemMaker::Make(gkEnv* env, int32 row, const tbVector3& position) {
    const BattleItem* item = BattleItemTable::Get(row);
    if (!env || !item) return nullptr;
    tbActor* made = nullptr;
    if (item->platter) {
        // The manager fills the platter with its loot as it is built.
        made = EntityFactory::Create(env, nullptr, kPlatterType, OnFloor(env, position, kPlatterRest), tbVector3(),
                                     0.0f, 0, 1);
    } else if (row == kBubbleRow || row == kBombBubbleRow) {
        made = new (std::nothrow)
            BonusBubbleItem(env, nullptr, position, row == kBombBubbleRow ? kBombItem : PickBubblePowerup());
    } else if (row == kSuperBombRow) {
        made = new (std::nothrow) Bomb(env, nullptr, position, false, -1, Bomb::kKind_Big);
    } else if (GetPickupId(row) >= 0) {
        tbActor* pickup = EntityFactory::CreateItemPickup(env, nullptr, GetPickupId(row), position);
        if (pickup) env->AddActor(pickup);
        if (auto* battleItem = dynamic_cast<Pickup*>(pickup)) battleItem->HopOut();
        return pickup;
    }
    if (made) env->AddActor(made);
    return made;
}

tbActor* BattleItemMaker::Release(tbEnv* env, int32 itemId, const tbVector3& position) {
    if (!env) return nullptr;
    // A bubble's bomb comes out as the bomb itself, ready to be kicked.
    if (itemId == kBombItem) {
        auto* bomb = new (std::nothrow) Bomb(env, nullptr, position, false, -1, Bomb::kKind_Plain);
        if (bomb) env->AddActor(bomb);
        return bomb;
    }
    tbActor* pickup = EntityFactory::CreateItemPickup(env, nullptr, itemId, position);
    if (!pickup) return nullptr;
    env->AddActor(pickup);
    if (auto* battleItem = dynamic_cast<Pickup*>(pickup)) battleItem->BurstOut();
    return pickup;
}

void BattleItemMaker::Install() {
    BattleItemSpawner::SetItemMaker(&Make);
    BonusBubbleItem::SetItemRelease(&Release);
}
