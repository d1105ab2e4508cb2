#include "minigames/MinigameClasses.h"

#include <new>

#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "minigames/EndlessSpawnZone.h"
#include "minigames/EndlessSpawner.h"
#include "minigames/EndlessSpawnerManager.h"

namespace {

// Spawner rows and the managed redirect: (screen, spawn point, position, extents, rotation,
// spawned type, max, interval, first delay, managed).
tbActor* MinigameMakeEndlessSpawner(const EntityCreateArgs& args) {
    return new (std::nothrow)
        EndlessSpawner(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetFloat(4),
                       args.GetInt(5), args.GetInt(6), args.GetFloat(7), args.GetFloat(8), args.GetInt(9) != 0);
}

// Row 299: (screen, spawn point, position).
tbActor* MinigameMakeSpawnerManager(const EntityCreateArgs& args) {
    return new (std::nothrow) EndlessSpawnerManager(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

// Zone rows 9, 97, 98, 238, 352, 354, 355 and 394: (screen, spawn point, position, extents,
// spawned type, interval).
tbActor* MinigameMakeSpawnZone(const EntityCreateArgs& args) {
    return new (std::nothrow) EndlessSpawnZone(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2),
                                               args.GetVector(3), args.GetInt(4), args.GetFloat(5));
}

}  // namespace

void MinigameClasses::Register() {
    EntityFactory::RegisterClass("EndlessSpawner", &MinigameMakeEndlessSpawner);
    EntityFactory::RegisterClass("EndlessSpawnerManager", &MinigameMakeSpawnerManager);
    EntityFactory::RegisterClass("EndlessSpawnZone", &MinigameMakeSpawnZone);
}
