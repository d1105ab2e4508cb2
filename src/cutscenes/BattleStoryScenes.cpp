#include "cutscenes/BattleStoryScenes.h"

#include <new>

#include "core/tbAssert.h"
#include "cutscenes/CinemaEventBattleIntro.h"
#include "cutscenes/CinemaEventBattleOutro0.h"
#include "cutscenes/CinemaEventBattleOutro1.h"
#include "cutscenes/CinemaEventBattleOutro2.h"
#include "cutscenes/CinemaEventBattleOutro3.h"
#include "cutscenes/CinemaEventBattleOutro4.h"
#include "cutscenes/CinemaEventBattleOutro5.h"
#include "cutscenes/CinemaEventBattleOutro6.h"
#include "cutscenes/CinemaEventBattleOutro7.h"
#include "cutscenes/CinemaEventBattleOutro8.h"
#include "cutscenes/CinemaEventBattleOutro9.h"
#include "cutscenes/CinemaEventBattleOutro10.h"
#include "cutscenes/CinemaEventBattleOutro11.h"
#include "cutscenes/CinemaEventBattleOutro12.h"
#include "cutscenes/CinemaEventBattleOutro13.h"
#include "cutscenes/CinemaEventBattleOutro14.h"
#include "cutscenes/CinemaEventBattleOutro15.h"
#include "cutscenes/CinemaEventBattleOutro16.h"
#include "cutscenes/CinemaEventBattleOutro17.h"
#include "cutscenes/CinemaEventBattleOutro18.h"
#include "cutscenes/CinemaEventBattleOutro19.h"

namespace BattleStoryScenes {

namespace {

template <class Scene>
CinemaEventBattle* MakeBattleStoryScene(gkEnv* env, BattleSceneController* controller) {
    return new (std::nothrow) Scene(env, controller);
}

constexpr Row kOutroRows[] = {
    {0, "CinemaEventBattleOutro0", &MakeBattleStoryScene<CinemaEventBattleOutro0>},
    {1, "CinemaEventBattleOutro1", &MakeBattleStoryScene<CinemaEventBattleOutro1>},
    {2, "CinemaEventBattleOutro2", &MakeBattleStoryScene<CinemaEventBattleOutro2>},
    {3, "CinemaEventBattleOutro3", &MakeBattleStoryScene<CinemaEventBattleOutro3>},
    {4, "CinemaEventBattleOutro4", &MakeBattleStoryScene<CinemaEventBattleOutro4>},
    {5, "CinemaEventBattleOutro5", &MakeBattleStoryScene<CinemaEventBattleOutro5>},
    {6, "CinemaEventBattleOutro6", &MakeBattleStoryScene<CinemaEventBattleOutro6>},
    {7, "CinemaEventBattleOutro7", &MakeBattleStoryScene<CinemaEventBattleOutro7>},
    {8, "CinemaEventBattleOutro8", &MakeBattleStoryScene<CinemaEventBattleOutro8>},
    {9, "CinemaEventBattleOutro9", &MakeBattleStoryScene<CinemaEventBattleOutro9>},
    {10, "CinemaEventBattleOutro10", &MakeBattleStoryScene<CinemaEventBattleOutro10>},
    {11, "CinemaEventBattleOutro11", &MakeBattleStoryScene<CinemaEventBattleOutro11>},
    {12, "CinemaEventBattleOutro12", &MakeBattleStoryScene<CinemaEventBattleOutro12>},
    {13, "CinemaEventBattleOutro13", &MakeBattleStoryScene<CinemaEventBattleOutro13>},
    {14, "CinemaEventBattleOutro14", &MakeBattleStoryScene<CinemaEventBattleOutro14>},
    {15, "CinemaEventBattleOutro15", &MakeBattleStoryScene<CinemaEventBattleOutro15>},
    {16, "CinemaEventBattleOutro16", &MakeBattleStoryScene<CinemaEventBattleOutro16>},
    {17, "CinemaEventBattleOutro17", &MakeBattleStoryScene<CinemaEventBattleOutro17>},
    {18, "CinemaEventBattleOutro18", &MakeBattleStoryScene<CinemaEventBattleOutro18>},
    {19, "CinemaEventBattleOutro19", &MakeBattleStoryScene<CinemaEventBattleOutro19>},
};
static_assert(TB_ARRAY_SIZE(kOutroRows) == 20, "an outro row per story index");

}  // namespace

CinemaEventBattle* MakeIntro(gkEnv* env, BattleSceneController* controller) {
    return MakeBattleStoryScene<CinemaEventBattleIntro>(env, controller);
}

CinemaEventBattle* MakeOutro(int32 storyIndex, gkEnv* env, BattleSceneController* controller) {
    if (storyIndex < 0 || storyIndex >= GetRowCount()) {
        tbLog("BattleStoryScenes: story index %d has no outro scene\n", storyIndex);
        return nullptr;
    }
    return kOutroRows[storyIndex].make(env, controller);
}

int32 GetRowCount() { return int32(TB_ARRAY_SIZE(kOutroRows)); }

const Row& GetRow(int32 index) { return kOutroRows[index]; }

}  // namespace BattleStoryScenes
