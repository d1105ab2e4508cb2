#pragma once

#include <string>

/// The versus stages of the sample data that no other writer gives a level of its own: every
/// stage of the stage table (its menu stages and the story's) gets a plain walled room under its
/// game state's archive and level names, with the four respawn markers the battle core starts
/// and respawns fighters at, so that every stage the menus and the story run pick can be played.
namespace tbSampleBattleStages {

/// The room's floor top in units (the room spans x -20 to 20 and y -12 to 12).
constexpr float kFloorTop = -8.0f;
/// Where the four respawn markers stand, each facing the room's middle, this high over the floor.
constexpr float kRespawnerX[4] = {-12.8f, 12.8f, -4.8f, 4.8f};
constexpr float kRespawnerRise = 2.4f;

/// Writes the stages whose archive is not in `folder` yet; run after the writers of the stages
/// that have levels of their own.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleBattleStages
