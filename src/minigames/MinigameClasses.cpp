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
    EndlessSpawner::Def def;
    def.position = args.GetVector(2);
    def.scale = args.GetVector(3);
    def.spawnValue = args.GetFloat(4);
    def.type = args.GetInt(5);
    def.max = args.GetInt(6);
    def.interval = args.GetFloat(7);
    def.firstDelay = args.GetFloat(8);
    def.managed = args.GetInt(9) != 0;
    return new (std::nothrow) EndlessSpawner(args.GetEnv(), args.GetSpawnPoint(), def);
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
