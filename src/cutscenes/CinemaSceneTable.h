#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class CameraController;
class CinemaEvent;
class gkEnv;

/// Which scene an ending level gets: one row per game state and hero. The controller builds
/// the row's scene with its screen and itself (the camp-fire scenes also with its position).
namespace CinemaSceneTable {

using MakeFn = CinemaEvent* (*)(gkEnv* env, CameraController* controller, const tbVector3& position);

struct Row {
    int32 state;
    /// The save slot's hero type; 0 stands for every type but the alchemist, reaper and king.
    uint32 hero;
    const char* sceneName;
    MakeFn make;
};

/// The hero a row is keyed by: types other than 1 to 3 play the first hero's ending.
uint32 HeroKey(uint32 heroType);
/// The row of the state and hero type, or null when that level has no scene.
const Row* Find(int32 state, uint32 heroType);
/// The row's scene, or null (logged) when there is none or it could not be made.
CinemaEvent* Build(int32 state, uint32 heroType, gkEnv* env, CameraController* controller,
                   const tbVector3& position);
int32 GetRowCount();
const Row& GetRow(int32 index);

}  // namespace CinemaSceneTable
