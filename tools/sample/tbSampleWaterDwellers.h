#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The water dwellers' bundles of the sample data (big fish, catfish, lava fish with its head,
/// jellyfish, barnacle) and their room of the enemy gym: a pool with a shore and a dry ledge,
/// a lava strip with a bank above it, and a ceiling.
namespace tbSampleWaterDwellers {

constexpr const char* kBigFishPath = "enemies/bigFish.anb";
constexpr const char* kCatfishPath = "enemies/catfish.anb";
constexpr const char* kLavaFishPath = "enemies/lavaFish.anb";
constexpr const char* kLavaFishHeadPath = "enemies/lavaFishHead.anb";
constexpr const char* kJellyfishPath = "enemies/jellyfish.anb";
constexpr const char* kJellyfishSmallPath = "enemies/jellyfishSmall.anb";
constexpr const char* kBarnaclePath = "enemies/barnacle.anb";

/// The collision category of water.
constexpr unsigned kWaterCategory = 0x100;

/// Room-relative x and heights above the floor of the room's pieces, in units.
constexpr float kRoomW = 40.0f;
constexpr float kPoolLeft = 1.6f, kPoolRight = 14.4f, kPoolH = 6.4f;
constexpr float kShoreRight = 17.6f;
constexpr float kLedgeLeft = 19.2f, kLedgeRight = 24.0f, kLedgeH = 4.8f;
constexpr float kLavaLeft = 24.0f, kLavaRight = 30.4f;
/// The death zone under the lava strip lies this far below the floor's top.
constexpr float kLavaDepth = 2.4f;
constexpr float kBankLeft = 30.4f, kBankRight = 35.2f, kBankH = 3.2f;
constexpr float kCeilingLeft = 32.0f, kCeilingRight = 38.4f, kCeilingH = 9.6f;

bool WriteBundles(const std::string& folder, std::string* error);

/// The room's level collision: `left` its left edge, `floorTop` its floor's top.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
/// The pool's water (category kWaterCategory).
std::vector<tbLevelWriter::Shape> RoomWater(float left, float floorTop);
/// The killing box under the lava strip.
std::vector<tbLevelWriter::Shape> RoomLava(float left, float floorTop);
/// A big fish and catfish in the pool, lava fish in the strip, jellyfish pulsing in step and
/// barnacles of every "SHOTDIR" on the floor, on the ceiling and in the water.
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

}  // namespace tbSampleWaterDwellers
