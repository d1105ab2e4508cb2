#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The mimics' enemy gym room: a narrow and a wide pit in its floor, mimic chests with money,
/// a song, a meal ticket, a relic, one that turns back at pits and one asleep, a pile of mimic
/// balls, and the worms (tbSampleWorms).
namespace tbSampleMimics {

constexpr const char* kMimicChestPath = "enemies/mimicChest.anb";
/// The pits, room-relative in units.
constexpr float kNarrowPitLeft = 8.0f, kNarrowPitRight = 12.8f;
constexpr float kWidePitLeft = 22.4f, kWidePitRight = 35.2f;

/// `left` its left edge and `floorTop` its floor's top in units: the floor round the pits and
/// the walls.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
/// The death zones at the bottom of the pits.
std::vector<tbLevelWriter::Shape> RoomPit(float left, float floorTop);
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);
/// The mimic chest's fox and chest halves, and the worms' bundles.
bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleMimics
