#pragma once

#include "core/tbTypes.h"

/// How a level's default lighting colour is chosen.
struct LevelLightRow {
    enum Rule : int32 {
        kRule_Plain,         ///< always `colour`
        kRule_ReaperOrKing,  ///< `colour` in the reaper and king campaigns, else `other`
        kRule_King,          ///< `colour` in the king campaign, else `other`
        kRule_CampfirePre,   ///< `colour` for the king, the reaper's own colour, else `other`
        kRule_Village,       ///< `colour` for the alchemist's night visit, else `other`
        kRule_Airship,       ///< the colour of the level the airship hub shows behind it
        kRule_BattleStory,   ///< by the versus adventure's story scene
    };
    int32 state;
    int32 rule;
    uint32 colour;
    uint32 other;
};

/// The lighting colours of the levels: one row per game state that has one (states 13 to 350).
namespace LevelLightTable {
constexpr int32 kFirstState = 13;
constexpr int32 kLastState = 350;
constexpr int32 kStorySceneCount = 20;
/// The reaper's own colour at the campfire before the ending.
constexpr uint32 kCampfirePreReaper = 0xff00188cu;

/// Null for a state without a row.
const LevelLightRow* Find(int32 state);
/// The colour of a versus story scene (0 to 19) in the intro or the outro state.
uint32 GetStoryColor(int32 scene, bool outro);
}  // namespace LevelLightTable
