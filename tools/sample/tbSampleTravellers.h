#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "tbSampleArena.h"

class tbLayerWriter;
class tbLevelWriter;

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

/// The gym room's layers: the moving room's two drawn layers and the tile block's patch.
constexpr const char* kRoomLayer = "PF_TRAVEL_ROOM";
constexpr const char* kRoomBackLayer = "BG_TRAVEL_ROOM";
constexpr const char* kPatchLayer = "PF_TRAVEL_PATCH";
constexpr const char* kRoomCollision = "travel_room";
constexpr const char* kSpikeCollision = "travel_spikes";
constexpr const char* kValveName = "travel_valve";

/// The snow fall bundle, shared with the kelbun arena's spike cells ("bossCover", "onSpikes",
/// "onSpikesRoundTable", "spikesRoundTable").
std::vector<uint8> SnowBundle();

/// Writes every bundle under the data folder.
bool WriteBundles(const std::string& folder, std::string* error);

/// The level gym's room of travelling objects, its left edge at `left` units and its floor's
/// top at `floorY`: platforms on a looping, a stopping, a reversing and a valve-driven path (the
/// valve beside it), a ghost wall, a ladder that waits for a grab and vanishes at its path's
/// end, a roller, a moving room of two layers and a collision layer that shakes and rides up, a
/// weighted platform, a tile block over a patch with one mirrored tile and one empty cell, and
/// snow over spikes and over a platform.
void AddGymRoom(tbLevelWriter& level, float left, float floorY);
/// The room's tile layers on the gym's grid.
void AddLayers(tbLayerWriter& layers, const tbSampleArena::Grid& grid, float left, float floorY);

}  // namespace tbSampleTravellers
