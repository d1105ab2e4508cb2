#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The wind blowers' and flying rats' bundles of the sample data, and their room of the enemy
/// gym: hover fatties and hampufs of every trigger, direction and behaviour key, rats, and rat
/// kings of two to five rats. Shapes only, with every sequence the classes play.
namespace tbSampleWindBlowers {

constexpr const char* kFattyPath = "enemies/hampufFat.anb";
constexpr const char* kHampufPath = "enemies/hampuf.anb";
constexpr const char* kRatPath = "enemies/flyingRat.anb";
constexpr const char* kScissorsRatPath = "enemies/flyingRat_scissors.anb";
constexpr const char* kWingedRatPath = "enemies/flyingRatWings.anb";
constexpr const char* kPaletteRatPath = "enemies/flyingRatWPal.anb";
constexpr const char* kKingPath = "enemies/ratZova.anb";
constexpr const char* kWingedKingPath = "enemies/ratZovaWings.anb";
/// The rat level's object archive: the flying rats and the rat kings.
constexpr const char* kRatObjectsPak = "vuvavaruv_objects.pak";
/// The marker a fatty measures its trigger range from.
constexpr const char* kFattyMarker = "fattyTriggerMark";

/// Room-relative places, in units: the room is 40 wide, its floor at `floorTop`.
constexpr float kRoomW = 40.0f;
constexpr float kPlatformLeft = 14.4f, kPlatformRight = 25.6f, kPlatformH = 4.8f;

bool WriteBundles(const std::string& folder, std::string* error);

/// The room's level collision: `left` its left edge, `floorTop` its floor's top.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

}  // namespace tbSampleWindBlowers
