#pragma once

#include <string>

#include "core/tbTypes.h"

/// The level objects that travel or carry in the sample data: the moving platform (plain,
/// sepia, with spikes and icy), the ghost wall, the moving and conveyor ladders, the roller, the
/// weighted platform, the valve and the snow fall block, drawn from plain shapes with the
/// sequences and nodes the objects play and read.
namespace tbSampleTravellers {

constexpr const char* kPlatformPath = "objects/movingPlatform.anb";
constexpr const char* kSepiaPlatformPath = "objects/movingPlatformSepia.anb";
constexpr const char* kGhostWallPath = "objects/ghostWall.anb";
constexpr const char* kLadderPath = "objects/movingLadder.anb";
constexpr const char* kConveyorLadderPath = "objects/conveyorLadder.anb";
constexpr const char* kRollerPath = "objects/roller.anb";
constexpr const char* kWeightedPath = "objects/weightedPlatform.anb";
constexpr const char* kValvePath = "objects/valve.anb";
constexpr const char* kSnowPath = "objects/snowFalls.anb";

/// The moving platform is four tiles wide and one high (pixels); its "spikes" sequence carries
/// a spike rectangle under it ("spike_collision") and one over it ("spike_collision2"), its
/// "ice" sequence an "ice" node with "dir_up" on.
constexpr int32 kPlatformWidth = 64;
constexpr int32 kPlatformHeight = 16;
constexpr int32 kSpikeHeight = 4;

/// Writes every bundle under the data folder.
bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleTravellers
