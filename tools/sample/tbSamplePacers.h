#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The pacers' and leapers' bundles of the sample data and their enemy gym room: the sumo
/// knight with its cloud and shock wave, the fimpalt, the slime clone, the spear viking with
/// its spear and the propeller minion. Shapes only, with every sequence they play.
namespace tbSamplePacers {

constexpr const char* kSumoPath = "enemies/ironRuzezeSumo.anb";
constexpr const char* kCloudPath = "effects/floatingCloud.anb";
constexpr const char* kShockPath = "effects/spinAttackProjectile.anb";
constexpr const char* kFimpaltPath = "enemies/fimpalt.anb";
constexpr const char* kClonePath = "enemies/slimeClone.anb";
constexpr const char* kVikingPath = "enemies/spearViking.anb";
constexpr const char* kSpearPath = "enemies/spearVikingProjectile.anb";
constexpr const char* kMinionPath = "enemies/propellerMinion.anb";

bool WriteBundles(const std::string& folder, std::string* error);

/// The room, `left` units its left edge and `floorTop` its floor's top: walls at both ends, a
/// ledge, two short walls 4 apart under a low ceiling, a pool with a lilypad and a pit.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
std::vector<tbLevelWriter::Shape> RoomPit(float left, float floorTop);
std::vector<tbLevelWriter::Shape> RoomWater(float left, float floorTop);
/// Sumos of every "type" and key, fimpalts of every type, clones, vikings of every key,
/// minions plain and "floorCheck", a goo block and a lilypad.
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

}  // namespace tbSamplePacers
