#include "versus/VersusClasses.h"

#include <new>

#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "versus/BattleBGManager.h"

namespace {

tbActor* MakeBackgroundManager(const EntityCreateArgs& args) {
    return new (std::nothrow) BattleBGManager(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

}  // namespace

void VersusClasses::Register() { EntityFactory::RegisterClass("BattleBGManager", &MakeBackgroundManager); }
