#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The casters' enemy gym room: wizards of every spell, their cast directions, offsets and
/// quick casts, on the floor and on two ledges under a ceiling, the decor tiles the gold
/// wizard's ball gilds at its marker, tentacles reaching from the floor, the ceiling and both
/// walls, and pop-outs rising on their timers, on one room rhythm
/// and at a hero's approach, and a pile of mimic balls. The wizards' bundles are the shooters'.
namespace tbSampleCasters {

constexpr const char* kPopoutPath = "enemies/popup.anb";
constexpr const char* kTentaclePath = "enemies/tentacle.anb";
/// The pop-out's "shoot" point, in pixels from its feet, on every toss frame but the first.
constexpr float kPopoutShootX = 8.0f, kPopoutShootY = 16.0f;

/// The pop-out and its bolo, the tentacle's head, segment and bullet.
bool WriteBundles(const std::string& folder, std::string* error);

/// `left` its left edge and `floorTop` its floor's top in units: floor, walls, the ledges and
/// the ceiling.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

}  // namespace tbSampleCasters
