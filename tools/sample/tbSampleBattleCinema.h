#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The versus story's cinematic levels: the story fighter's bundle, which holds every pose the
/// intro and outro scenes ask of a fighter, the NPC cast bundle of the outros, and the levels
/// themselves (the character intro and one outro per story index), each with its scene
/// controller on a camera path, its markers and its named NPCs. Each sequence runs four frames
/// of 0.1 s.
namespace tbSampleBattleCinema {

constexpr const char* kFighterPath = "battle/btStoryFighter.anb";
/// The figures the outros lay over or beside the fighter; the overlay is the floating
/// sorceress's own fighter bundle, which holds the figure's poses.
constexpr const char* kOverlayPath = "battle/btHesmalin.anb";
constexpr const char* kRevealPath = "enemies/hesmalinEndingDevedid.anb";
constexpr const char* kIntroLevel = "levels/battle_cinema/intro_01";
/// The outro level of a story fighter is "levels/battle_cinema/outro_<name>" with the fighter's
/// speaker key as its name, in the archive "battle_outro_<name>.pak".
constexpr const char* kOutroLevelPrefix = "levels/battle_cinema/outro_";
constexpr const char* kOutroArchivePrefix = "battle_outro_";
constexpr int32 kFrames = 4;
constexpr f32 kFrameSeconds = 0.1f;

/// The intro level as the game loads it for the adventure's first step (the world names the
/// intro level by the step's direction).
constexpr const char* kIntroStepLevel = "levels/battle_cinema/intro_LeftRight";
constexpr const char* kIntroStepArchive = "battle_cinema_intro_LeftRight.pak";
/// The intro levels by the way the fighters come in: the world picks one by the adventure's step.
constexpr const char* kIntroKinds[] = {"LeftRight", "RightLeft", "UpDown", "DownUp", "water"};
constexpr const char* kIntroLevelPrefix = "levels/battle_cinema/intro_";
constexpr const char* kIntroArchivePrefix = "battle_cinema_intro_";
/// The marker an outro's fighter runs to.
constexpr const char* kOutroEndMarker = "player_end";
constexpr float kFloorTop = -8.0f;
constexpr float kFighterX = -4.0f, kSecondFighterX = -8.0f, kOpponentX = 8.0f;
constexpr int32 kControllerType = 440;
/// The story's game over: the intro's ground and markers with the game-over actor.
constexpr const char* kGameOverLevel = "levels/battle_cinema/gameover";
constexpr int32 kGameOverType = 431;
/// Seconds from the intro's start to the level's end.
constexpr const char* kIntroLeaveTime = "32";

/// A story scene level: its path without extension and its archive's file name.
struct SceneLevel {
    std::string level, archive;
};
/// Every intro variant and every story fighter's outro.
std::vector<SceneLevel> SceneLevels();

/// Every pose the story scenes ask of a fighter (the default fighter's bundle holds them too).
const std::vector<const char*>& StoryPoses();
std::vector<uint8> BuildFighter();
/// The fighter bundle alone (what the scene tests need).
bool WriteFighter(const std::string& folder, std::string* error);
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleBattleCinema
