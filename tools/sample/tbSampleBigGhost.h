#pragma once

#include <string>

/// The big ghost of the sample data: its bundle ("enemies/bigGhost.anb", shapes only, with
/// every sequence it plays) and the challenge arena of GAMESTATE_CHALLENGE_GHOSTGK, one haunted
/// room of 40 x 24 units with a floor, the ghost in its middle and the layers the encounter
/// switches ("ghostDoors", "LADDER" with the collision layer "ladder", "PF_DOOR3", the
/// palette-swapped "PF" family and the background "BG").
namespace tbSampleBigGhost {

constexpr const char* kBundlePath = "enemies/bigGhost.anb";
constexpr const char* kArenaPak = "challenge_ghostgk.pak";
constexpr const char* kArenaLevelPath = "levels/challenge/challenge_ghostgk.lvb";
constexpr const char* kArenaLayerPath = "levels/challenge/challenge_ghostgk.ltb";

/// World units: the floor's top, the hero's start and the ghost's spawn point.
constexpr float kFloorTop = -9.6f;
constexpr float kStartX = -12.0f;
constexpr float kGhostX = 0.0f, kGhostY = -2.0f;
/// The ladder shaft at the room's top left.
constexpr float kLadderX = -12.0f;
constexpr unsigned kLadderCategory = 0x40u;

/// The king campaign's encounter of GAMESTATE_ZVK_ENCOUNTER_GHOST: the arena with an exit warp
/// by its left wall.
constexpr const char* kKingEncounterPak = "zvk_encounter_ghost.pak";
constexpr const char* kKingEncounterLevelPath = "levels/coreZova/zvk_encounter_ghost.lvb";
constexpr const char* kKingEncounterLayerPath = "levels/coreZova/zvk_encounter_ghost.ltb";

bool WriteBundles(const std::string& folder, std::string* error);
/// The bundle, the arena and the king's encounter.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleBigGhost
