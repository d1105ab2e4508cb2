#pragma once

#include "core/tbTypes.h"

class BattleSceneController;
class CinemaEventBattle;
class gkEnv;

/// Which scene a versus story level gets: the character intro, or one outro per story index.
namespace BattleStoryScenes {

using MakeFn = CinemaEventBattle* (*)(gkEnv* env, BattleSceneController* controller);

struct Row {
    int32 storyIndex;
    const char* sceneName;
    MakeFn make;
};

CinemaEventBattle* MakeIntro(gkEnv* env, BattleSceneController* controller);
/// The outro of a story index; null for an index outside 0 to 19.
CinemaEventBattle* MakeOutro(int32 storyIndex, gkEnv* env, BattleSceneController* controller);
int32 GetRowCount();
const Row& GetRow(int32 index);

}  // namespace BattleStoryScenes
