#include "pickups/PickupClasses.h"

#include <new>

#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/gkLevelHooks.h"
#include "pickups/FloatingGemPickup.h"
#include "pickups/ItemPickup.h"
#include "pickups/MoneyBagPickup.h"
#include "pickups/RirozudoPickup.h"
#include "pickups/WallGem.h"
#include "player/Player.h"
#include "world/tbEnv.h"

namespace {

// Rows 11, 12 and 137: (screen, spawn point, position, kind).
tbActor* CreateRirozudo(const EntityCreateArgs& args) {
    return new (std::nothrow) RirozudoPickup(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetInt(3));
}

// Row 89: (screen, spawn point, position, amount, record tag, drop kind, hero type, player index).
tbActor* CreateMoneyBag(const EntityCreateArgs& args) {
    const int32 amount = args.GetInt(3);
    MoneyBagPickup::Def def;
    def.amount = amount > 0 ? uint32(amount) : 0u;
    def.recordTag = args.GetInt(4);
    def.dropKind = args.GetInt(5);
    def.heroType = args.GetInt(6);
    def.playerIndex = args.GetInt(7);
    return new (std::nothrow) MoneyBagPickup(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), def);
}

// Rows 31, 32, 72, 102, 196, 207, 242, 244 and 269: (screen, spawn point, position, item id).
tbActor* CreateItem(const EntityCreateArgs& args) {
    return new (std::nothrow) ItemPickup(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetInt(3));
}

// Row 302: (screen, spawn point, position).
tbActor* CreateFloatingGem(const EntityCreateArgs& args) {
    return new (std::nothrow) FloatingGemPickup(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

// Row 373: (screen, spawn point, position, extents); the extents' x carries the facing.
tbActor* CreateWallGem(const EntityCreateArgs& args) {
    return new (std::nothrow) WallGem(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(3).x, args.GetVector(2));
}

// The item a player presents, held still where it shows it.
tbActor* MakePresentPickup(tbEnv* env, const tbVector3& at, int32 item) {
    if (!env) return nullptr;
    auto* pickup = new (std::nothrow) ItemPickup(env, nullptr, at, item);
    if (!pickup) return nullptr;
    env->AddActor(pickup);
    pickup->Stop();
    return pickup;
}

void SetPickupItem(tbActor* pickup, int32 item) {
    if (auto* shown = dynamic_cast<ItemPickup*>(pickup)) shown->SetItem(item);
}

}  // namespace

void PickupClasses::Register() {
    EntityFactory::RegisterClass("RirozudoPickup", &CreateRirozudo);
    EntityFactory::RegisterClass("MoneyBagPickup", &CreateMoneyBag);
    EntityFactory::RegisterClass("ItemPickup", &CreateItem);
    EntityFactory::RegisterClass("FloatingGemPickup", &CreateFloatingGem);
    EntityFactory::RegisterClass("WallGem", &CreateWallGem);
    gkLevelHooks::Get().dropMoney = &RirozudoPickup::DropMoneyHook;
    gkLevelHooks::Get().dropDeathLoss = &MoneyBagPickup::DropDeathLossHook;
    Player::s_scriptedPickupHooks.makePresentPickup = &MakePresentPickup;
    Player::s_scriptedPickupHooks.setPickupItem = &SetPickupItem;
}
