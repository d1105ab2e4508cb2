#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The first hero's map stops that no other writer lays out: the two bonus stops, the Fenmok
/// encounter and the two roaming enemy encounters. Each is one walled room that the hero
/// crosses to the exit warp at its far end, which takes him back to his map. In the three
/// encounters the foes they are named for stand in his way (the rival knight, the bands of
/// plains hoppers and amphibians); the warp opens once they are beaten and then clears the
/// stage, which the map takes for the encounter won.
namespace tbSampleMapEncounters {

/// The room's floor top and where the hero and the warp stand, in units.
constexpr float kFloorTop = -8.0f;
constexpr float kStartX = -12.0f;
constexpr float kWarpX = 12.0f;

/// The game states laid out here, in table order.
std::vector<int32> States();

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleMapEncounters
