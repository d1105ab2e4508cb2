#pragma once

#include <string>

/// The reaper's gym of the sample data ("levels/gyms/devedid_gym", the developer menu's
/// "Gyms|Devedid#Gym"): one room with ground, walls at both ends, a ladder up to a ledge on the
/// left to climb and slash from, a goo block on the floor, a pit with a death zone below it,
/// spikes on the floor past the pit, a sleeping amphibian as a dummy to strike and be hurt by,
/// a "fall_in" marker at the start; and for his air moves: three ledges rising on his dash
/// diagonal over the pit and the spikes, each with a sleeping amphibian to dash-slash through, a
/// tall pillar past the spikes to run up and hop over, a sloped grind rail over the spikes, and
/// a block under the left ledge for the scythe wheel to crawl round.
namespace tbSampleDevedidGym {

constexpr const char* kLevelPath = "levels/gyms/devedid_gym.lvb";
constexpr const char* kLayerPath = "levels/gyms/devedid_gym.ltb";
constexpr const char* kMainLayer = "PF_MAIN";

/// World units.
constexpr float kFloorTop = -8.0f;
constexpr float kWallLeft = -18.4f, kWallRight = 18.4f;
constexpr float kLadderX = -11.2f, kLadderTop = -0.8f;
constexpr float kLedgeLeft = -18.4f, kLedgeRight = -12.0f, kLedgeTop = -1.6f;
constexpr float kBlockX = -4.8f;
constexpr float kPitLeft = 4.8f, kPitRight = 8.0f;
constexpr float kSpikesLeft = 9.6f, kSpikesRight = 12.8f, kSpikesTop = -7.2f;
constexpr float kDummyX = 0.0f;
constexpr float kStartX = -8.0f, kStartY = -6.4f;
/// The dash ledges' centres (x) and tops, 4.0 apart and 3.2 higher each: the dash's diagonal.
constexpr float kDashLedgeX[3] = {2.4f, 6.4f, 10.4f};
constexpr float kDashLedgeTop[3] = {-3.2f, 0.0f, 3.2f};
constexpr float kDashLedgeHalfWidth = 0.8f;
constexpr float kPillarLeft = 15.2f, kPillarRight = 16.0f, kPillarTop = 0.0f;
/// A block on the floor under the left ledge: its corners and the ledge's underside above it
/// are what a thrown scythe wheel crawls round.
constexpr float kWheelBlockLeft = -16.0f, kWheelBlockRight = -14.4f, kWheelBlockTop = -6.4f;
constexpr float kRailFromX = 8.8f, kRailFromY = -5.6f, kRailToX = 14.4f, kRailToY = -4.0f;
constexpr const char* kRailSpline = "devedid_gym_rail";
constexpr unsigned kSolidCategory = 0x1, kDeathZoneCategory = 0x20, kLadderCategory = 0x40, kSpikeCategory = 0x80;
constexpr unsigned kTileColor = 0xff305040u;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleDevedidGym
