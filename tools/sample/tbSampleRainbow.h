#pragma once

#include <string>

class tbLevelWriter;

/// The rainbow bridges of the sample data: the bridge's segment (fading in, shining, fading out)
/// and the barf that lays it, the bird statue with its top and underside boxes, and the level
/// gym's room of statues: one to send sliding across the floor, one before a wall that only
/// shakes, one low over the floor that dips when struck from above and one high over the floor
/// that sinks into the drop.
namespace tbSampleRainbow {

constexpr const char* kBridgePath = "objects/rainbowBridge.anb";
constexpr const char* kBirdPath = "objects/rainbowBridgeBird.anb";
/// Frames of the segment's "fade" sequence, 0.05 s each.
constexpr int kFadeFrames = 4;
constexpr float kFadeFrameTime = 0.05f;
/// The statue's picture and its body are this many units each way from its centre.
constexpr float kBirdHalf = 1.6f;

/// Spawn names of the gym room's statues, and their places from the room's left edge.
constexpr const char* kSlideBird = "bird_slide";
constexpr const char* kWallBird = "bird_wall";
constexpr const char* kDipBird = "bird_dip";
constexpr const char* kDropBird = "bird_drop";
constexpr float kSlideBirdX = 4.0f;
constexpr float kWallBirdX = 26.0f;
constexpr float kWallX = 28.6f;
constexpr float kDipBirdX = 33.0f;
constexpr float kDropBirdX = 37.0f;
/// How high over the floor's top each statue's spawn point stands.
constexpr float kStandAboveFloor = 2.6f;
constexpr float kDropAboveFloor = 8.6f;

/// Writes both bundles under the data folder.
bool WriteBundles(const std::string& folder, std::string* error);

/// The gym's room of bird statues, its left edge at `left` units and its floor's top at `floorY`.
void AddGymRoom(tbLevelWriter& level, float left, float floorY);

}  // namespace tbSampleRainbow
