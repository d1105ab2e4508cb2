#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The skeletons', the undead's and the moles' bundles of the sample data: the skeleton and
/// its heavy kind (with their heads), the big skeleton in its four looks, the zombie, the mole
/// minion and the troll mole. Shapes only, with every sequence and node they play and read.
namespace tbSampleUndead {

constexpr const char* kSkeletonPath = "enemies/skeleton.anb";
constexpr const char* kHeavySkeletonPath = "enemies/skeletonHeavy.anb";
constexpr const char* kSuperSkeletonPath = "enemies/superSkeleton.anb";
constexpr const char* kSuperSkeletonKingPath = "enemies/superSkeletonZova.anb";
constexpr const char* kSuperSkeletonEndingPath = "enemies/superSkeletonEndingDevedid.anb";
constexpr const char* kSuperSkeletonPitPath = "enemies/superSkeletonPit.anb";
constexpr const char* kZombiePath = "enemies/zombie.anb";
constexpr const char* kMoleMinionPath = "enemies/moleMinion.anb";
constexpr const char* kTrollMolePath = "enemies/trollMole.anb";
/// The length in seconds of every frame of the sequences that play once.
constexpr float kOnceFrameSeconds = 0.05f;
/// Frames of the big skeleton's collapse and rebuild, and the shot frames of the mole's "shoot".
constexpr int kCrumbleFrames = 9, kShootFrames = 12, kShotFirstFrame = 2, kShotLastFrame = 9;
/// The water of the room's pool and its pit's floor, in level categories.
constexpr unsigned kWaterCategory = 0x100;

bool WriteBundles(const std::string& folder, std::string* error);

/// The enemy gym's undead room, `left` units its left edge and `floorTop` its floor's top:
/// walls at both ends, a ledge, a pit and a pool.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
std::vector<tbLevelWriter::Shape> RoomPit(float left, float floorTop);
std::vector<tbLevelWriter::Shape> RoomWater(float left, float floorTop);
/// Skeletons of every "TYPE" and key, an unbreakable head, a big skeleton without its pit,
/// zombies of every key and mole minions plain and firing.
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

}  // namespace tbSampleUndead
