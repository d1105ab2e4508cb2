#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class CameraController;
class CinemaEvent;
class gkEnv;

/// The vignettes of the endings: one row per game state and hero, with the row's scene (built by
/// the controller with its screen and itself, the camp-fire scenes also with its position), the
/// place's title and description keys of "loctext/menus.stb", the title's colour and the wait
/// before the description shows.
namespace CinemaSceneTable {

using MakeFn = CinemaEvent* (*)(gkEnv* env, CameraController* controller, const tbVector3& position);

struct Row {
    int32 state;
    /// The save slot's hero type; 0 stands for every type but the alchemist, reaper and king.
    uint32 hero;
    /// Null when the vignette has no scene.
    const char* sceneName;
    MakeFn make;
    /// Null when the vignette shows no title (or no description).
    const char* titleKey;
    const char* descKey;
    uint32 titleColour;
    /// Seconds before the description shows.
    f32 textDelay;
};

/// The hero a row is keyed by: types other than 1 to 3 play the first hero's ending.
uint32 HeroKey(uint32 heroType);
/// The vignette of the state and hero type, or null when the pair has none (no scene, no texts).
const Row* FindVignette(int32 state, uint32 heroType);
/// The vignette of the state and hero type when it builds a scene, else null.
const Row* Find(int32 state, uint32 heroType);
/// The vignette's scene, or null (logged) when there is none or it could not be made.
CinemaEvent* Build(int32 state, uint32 heroType, gkEnv* env, CameraController* controller, const tbVector3& position);
int32 GetRowCount();
const Row& GetRow(int32 index);

}  // namespace CinemaSceneTable
