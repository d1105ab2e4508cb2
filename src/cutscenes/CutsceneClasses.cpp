#include "cutscenes/CutsceneClasses.h"

#include <new>

#include "cutscenes/BattleSceneController.h"
#include "cutscenes/CameraController.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"

namespace {

/// (screen, spawn point, position).
tbActor* MakeCameraController(const EntityCreateArgs& args) {
    return new (std::nothrow) CameraController(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

/// (screen, spawn point, position).
tbActor* MakeBattleSceneController(const EntityCreateArgs& args) {
    return new (std::nothrow) BattleSceneController(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

}  // namespace

void CutsceneClasses::Register() {
    EntityFactory::RegisterClass("CameraController", &MakeCameraController);
    EntityFactory::RegisterClass("BattleSceneController", &MakeBattleSceneController);
}
