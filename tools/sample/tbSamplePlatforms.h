#pragma once

#include <string>

class tbLevelWriter;

/// The riding platforms of the sample data: the anchors, the buried platform, the bimben, the
/// raft, the lilypad and the balloon clouds, drawn from simple shapes with the sequences, nodes
/// and boxes the objects play and read, and the level gym's room that shows them under a
/// ceiling and over a pool.
namespace tbSamplePlatforms {

constexpr const char* kAnchorPath = "objects/anchor.anb";
constexpr const char* kLiftPath = "objects/anchorRirozudo.anb";
constexpr const char* kBuriedPath = "objects/buriedPlatform.anb";
constexpr const char* kBimbenPath = "objects/bimben.anb";
constexpr const char* kRaftPath = "objects/floatingWaterPlatform.anb";
constexpr const char* kLilypadPath = "objects/lilypad.anb";
constexpr const char* kCloudPath = "objects/balloonClouds.anb";
/// The exclamation mark shown over a hero the anchor lift grabs.
constexpr const char* kExclamationPath = "objects/fishingRod.anb";

/// The colours the platforms are drawn in (red in the lowest byte).
constexpr unsigned kAnchorColor = 0xff505870u;
constexpr unsigned kChainColor = 0xff8090a0u;
constexpr unsigned kBimbenColor = 0xff20c0e0u;
constexpr unsigned kRaftColor = 0xff2060a0u;
constexpr unsigned kLilypadColor = 0xff30c040u;
constexpr unsigned kWaterColor = 0xffc08020u;

/// Writes every bundle under the data folder.
bool WriteBundles(const std::string& folder, std::string* error);

/// The gym's room of platforms, its left edge at `left` units, its ceiling's underside at
/// `ceilingY` and its floor's top at `floorY`: the objects, the ceiling and the pool.
void AddGymRoom(tbLevelWriter& level, float left, float ceilingY, float floorY);

}  // namespace tbSamplePlatforms
