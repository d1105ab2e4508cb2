#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The set-piece enemies' bundles of the sample data (the big bug, the flying stomper and the
/// owl totem) and their room of the enemy gym: a bug on a marker route up to a stopping block,
/// a stomper in the walled room, and totems of 2 to 5 blocks.
namespace tbSampleSetPieces {

constexpr const char* kBigBugPath = "enemies/bigBeetle.anb";
constexpr const char* kStomperPath = "enemies/flyingStomper.anb";
constexpr const char* kTotemPath = "enemies/owlStack.anb";

/// The bug's body and goo platform, in pixels from its feet (y up).
constexpr float kBugHalfX = 40.0f, kBugHalfY = 15.0f, kGooHalfX = 30.0f, kGooHalfY = 4.0f;

/// Room-relative places, in units.
constexpr float kRoomW = 40.0f;
constexpr float kBugX = 4.0f, kStopBlockLeft = 22.0f, kStopBlockRight = 23.6f, kStopBlockH = 1.6f;
constexpr float kRouteMarkerX[] = {12.0f, 15.0f};
constexpr float kStomperX = 31.0f;
constexpr float kTotemX[] = {27.5f, 29.5f, 34.0f, 36.5f};

bool WriteBundles(const std::string& folder, std::string* error);

/// The room's level collision: `left` its left edge, `floorTop` its floor's top.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

}  // namespace tbSampleSetPieces
