#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The bodiless drifters' bundles of the sample data (encroachers, ghosts, the chained ghost
/// orb, face pods, ladder climbers and their hammer) and their room of the enemy gym. Shapes
/// only, with every sequence and node the drifters play and read.
namespace tbSampleDrifters {

constexpr const char* kEncroacherPath = "enemies/encroacher.anb";
constexpr const char* kDarkEncroacherPath = "enemies/encroacherZova.anb";
constexpr const char* kGhostPath = "enemies/ghost.anb";
constexpr const char* kOrbChainPath = "objects/ghostOrbTethered.anb";
constexpr const char* kFacePodPath = "enemies/facePod.anb";
constexpr const char* kLadderClimberPath = "enemies/ladderClimber.anb";
/// The path the room's travelling ghost and boss orb follow.
constexpr const char* kGhostPathName = "drifterGhostPath";
constexpr const char* kOrbPathName = "drifterOrbPath";

/// The length in seconds of every frame of the sequences that play once.
constexpr float kOnceFrameSeconds = 0.05f;
constexpr float kRoomW = 40.0f;

bool WriteBundles(const std::string& folder, std::string* error);

/// The room's level collision: `left` its left edge, `floorTop` its floor's top.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
/// Encroachers plain, dark and horn-jumping; ghosts waiting, waiting for the exit, stationary,
/// fading in and on a path; orbs of heights 1 and 3, with the base behind and on a boss path;
/// pods rising and wrapping and respawning; climbers patrolling, throwing and chasing.
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

}  // namespace tbSampleDrifters
