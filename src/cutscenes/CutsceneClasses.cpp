#include "cutscenes/CutsceneClasses.h"

#include <new>

#include "cutscenes/BattleSceneController.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/SepiaScene.h"
#include "cutscenes/StorybookSceneController.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"

namespace {

/// (screen, spawn point, position).
tbActor* MakeCameraController(const EntityCreateArgs& args) {
    return new (std::nothrow) CameraController(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

tbActor* MakeStorybookSceneController(const EntityCreateArgs& args) {
    return new (std::nothrow) StorybookSceneController(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

/// (screen, spawn point, position).
tbActor* MakeBattleSceneController(const EntityCreateArgs& args) {
    return new (std::nothrow) BattleSceneController(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

/// (screen, spawn point).
tbActor* MakeSepiaScene(const EntityCreateArgs& args) {
    return new (std::nothrow) SepiaScene(args.GetEnv(), args.GetSpawnPoint());
}

}  // namespace

void CutsceneClasses::Register() {
    EntityFactory::RegisterClass("CameraController", &MakeCameraController);
    EntityFactory::RegisterClass("StorybookSceneController", &MakeStorybookSceneController);
    EntityFactory::RegisterClass("BattleSceneController", &MakeBattleSceneController);
    EntityFactory::RegisterClass("SepiaScene", &MakeSepiaScene);
}
