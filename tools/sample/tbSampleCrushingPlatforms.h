#pragma once

#include <string>

#include "tbSampleArena.h"

class tbLayerWriter;
class tbLevelWriter;

/// The rival knight's crushing platforms (type 390) in the sample data: their bundle, a slab
/// drawn in the hawfel block's palette with the "world_collision" box the moving platform
/// builds its body from, and the level gym's room that shows them: one platform that drops
/// from under the ceiling to just above the floor and back, and one that slides along the floor
/// up to a stone pillar and back, each on a path of its own.
namespace tbSampleCrushingPlatforms {

constexpr const char* kBundlePath = "objects/crushingPlatform.anb";
/// The pillar the sliding platform runs at: its tile layer and its collision layer.
constexpr const char* kPillarLayer = "PF_CRUSH_PILLAR";
constexpr const char* kPillarCollision = "crush_pillar";
constexpr const char* kDropPath = "crush_drop_path";
constexpr const char* kSlidePath = "crush_slide_path";
constexpr const char* kDropName = "crushing_drop";
constexpr const char* kSlideName = "crushing_slide";
constexpr unsigned kPillarColor = 0xff586878u;

/// The slab's half extents in units.
constexpr float kHalfWidth = 3.2f;
constexpr float kHalfHeight = 0.8f;
/// Where the platforms' centres run, in units from the room's left edge and above its floor:
/// the dropping one from kDropTop down to kDropBottom at kDropX, the sliding one from
/// kSlideFrom to kSlideTo at kSlideY.
constexpr float kDropX = 8.0f;
constexpr float kDropTop = 7.2f;
constexpr float kDropBottom = 1.6f;
constexpr float kSlideFrom = 18.0f;
constexpr float kSlideTo = 27.6f;
constexpr float kSlideY = 0.9f;
/// The pillar's left face and its top, from the room's left edge and above the floor.
constexpr float kPillarLeft = 32.0f;
constexpr float kPillarTop = 6.4f;
/// Each pass runs this long, resting this long at either end.
constexpr float kPassSeconds = 4.0f;
constexpr float kRestSeconds = 1.0f;

/// Writes the platform's bundle under the data folder.
bool WriteBundles(const std::string& folder, std::string* error);

/// The gym's room of crushing platforms: the two platforms with their paths and the pillar's
/// collision; its left edge at `left` units and its floor's top at `floorY`.
void AddGymRoom(tbLevelWriter& level, float left, float floorY);

/// The pillar's tile layer on the gym's grid, for the room whose left edge is at `left` units and
/// whose floor's top is at `floorY`.
void AddLayers(tbLayerWriter& layers, const tbSampleArena::Grid& grid, float left, float floorY);

}  // namespace tbSampleCrushingPlatforms
