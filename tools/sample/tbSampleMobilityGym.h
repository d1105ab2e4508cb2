#pragma once

#include <string>

/// The mobility gym of the sample data ("levels/gyms/mobility_gym", the developer menu's
/// "Gyms|Mobility#Gym"), where the first hero shows his moves: two rooms side by side with
/// ground, a low ceiling to run under, a ladder up to a ledge, a pit over a death zone, a
/// one-tile notch in the ground and a wall at each end, with level companions and two treasure gems near the start,
/// and past the pit a sleeping dummy for the Midas coin to bounce off.
namespace tbSampleMobilityGym {

constexpr const char* kLevelPath = "levels/gyms/mobility_gym.lvb";
constexpr const char* kLayerPath = "levels/gyms/mobility_gym.ltb";

/// World units: the ground's top, the player's start, the ladder's centre, the ledge's top, the
/// pit's edges and the low ceiling's underside.
constexpr float kGroundTop = -8.8f;
constexpr float kStartX = -34.0f;
constexpr float kLadderX = -12.5f;
constexpr float kLedgeTop = -4.0f;
/// The ledge's near edge stands this far right of the ladder's centre: clear of a climbing
/// hero's body (half a tile wide and a little more), so the climb does not catch on its
/// underside.
constexpr float kLedgeGap = 1.3f;
constexpr float kPitLeft = 8.0f;
constexpr float kPitRight = 14.4f;
constexpr float kCeilingBottom = -4.0f;
/// A notch one tile wide and one deep in the ground right of the pit, where a thrown cog is
/// pinched: its left edge.
constexpr float kNotchLeft = 28.8f;
constexpr float kTileSize = 1.6f;
/// The level companions ("sowop", "vudi" with a region, "dizadi"), how high above the ground
/// they hover, the region marker and the two treasure gems, less than 8 apart.
constexpr float kCompanionX[3] = {-32.5f, -25.0f, -19.0f};
constexpr float kCompanionLift = 2.0f;
constexpr const char* kCompanionRegion = "fairyRegion";
constexpr float kGemX[2] = {-28.0f, -23.0f};
/// A sleeping amphibian past the pit that the first hero's rolling Midas coin strikes and
/// bounces back from, toward the wall at the room's right end.
constexpr float kCoinDummyX = 22.0f;
constexpr unsigned kGroundColor = 0xff506070u;
constexpr unsigned kLadderColor = 0xff2070b0u;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleMobilityGym
