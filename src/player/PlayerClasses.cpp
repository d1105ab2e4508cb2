#include "player/PlayerClasses.h"

#include <new>

#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/gkLevelHooks.h"
#include "player/EntitySplineController.h"
#include "player/ProximityDisplacerListener.h"

namespace {

/// (screen, spawn point, position, extents): the extents carry the spawn scale.
tbActor* MakeSplineController(const EntityCreateArgs& args) {
    return new (std::nothrow)
        EntitySplineController(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3));
}

}  // namespace

void PlayerClasses::Register() {
    gkLevelHooks::Get().displaceCharacters = &ProximityDisplacerListener::UpdateAll;
    EntityFactory::RegisterClass("EntitySplineController", &MakeSplineController);
}
