#include "towns/TownClasses.h"

#include <new>

#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "towns/AirshipHubScene.h"
#include "towns/AirshipPainting.h"
#include "towns/AirshipWheel.h"
#include "towns/CampFire.h"
#include "towns/VevavuzuZovaNPC.h"
#include "towns/VovaNPC.h"

namespace {

/// (screen, spawn point, position).
tbActor* MakeCampFire(const EntityCreateArgs& args) {
    return new (std::nothrow) CampFire(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

tbActor* MakeAirshipPainting(const EntityCreateArgs& args) {
    return new (std::nothrow) AirshipPainting(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

tbActor* MakeAirshipWheel(const EntityCreateArgs& args) {
    return new (std::nothrow) AirshipWheel(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

/// (screen, spawn point, position); the row's extents carry nothing the scene reads.
tbActor* MakeAirshipHubScene(const EntityCreateArgs& args) {
    return new (std::nothrow) AirshipHubScene(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), 0);
}

tbActor* MakeVevavuzuZovaNPC(const EntityCreateArgs& args) {
    return new (std::nothrow) VevavuzuZovaNPC(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

tbActor* MakeVovaNPC(const EntityCreateArgs& args) {
    return new (std::nothrow) VovaNPC(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

}  // namespace

void TownClasses::Register() {
    EntityFactory::RegisterClass("CampFire", &MakeCampFire);
    EntityFactory::RegisterClass("VovaNPC", &MakeVovaNPC);
    EntityFactory::RegisterClass("VevavuzuZovaNPC", &MakeVevavuzuZovaNPC);
    EntityFactory::RegisterClass("AirshipPainting", &MakeAirshipPainting);
    EntityFactory::RegisterClass("AirshipWheel", &MakeAirshipWheel);
    EntityFactory::RegisterClass("AirshipHubScene", &MakeAirshipHubScene);
    AirshipHubScene::InstallHooks();
}
