#include "pickups/PickupClasses.h"

#include <new>

#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/gkLevelHooks.h"
#include "pickups/RirozudoPickup.h"

namespace {

// Rows 11, 12 and 137: (screen, spawn point, position, kind).
tbActor* CreateRirozudo(const EntityCreateArgs& args) {
    return new (std::nothrow) RirozudoPickup(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetInt(3));
}

}  // namespace

void PickupClasses::Register() {
    EntityFactory::RegisterClass("RirozudoPickup", &CreateRirozudo);
    gkLevelHooks::Get().dropMoney = &RirozudoPickup::DropMoneyHook;
}
