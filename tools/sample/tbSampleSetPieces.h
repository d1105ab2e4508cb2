#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The set-piece enemies' bundles of the sample data (the big bug, the flying stomper, the owl
/// totem and the angler fish) and their room of the enemy gym: a bug on a marker route up to a stopping block,
/// a stomper in the walled room, and totems of 2 to 5 blocks.
namespace tbSampleSetPieces {

constexpr const char* kBigBugPath = "enemies/bigBeetle.anb";
constexpr const char* kStomperPath = "enemies/flyingStomper.anb";
constexpr const char* kTotemPath = "enemies/owlStack.anb";
constexpr const char* kAnglerPath = "enemies/anglerFish.anb";
constexpr const char* kKingAnglerPath = "enemies/anglerFishZova.anb";
constexpr const char* kPoofPath = "effects/revealPoof.anb";

/// The angler's lure and mouth nodes, in pixels from its origin (y up).
constexpr float kLureNodeX = 60.0f, kLureNodeY = 110.0f, kMouthNodeX = 70.0f, kMouthNodeY = 40.0f;

/// The bug's body and goo platform, in pixels from its feet (y up).
constexpr float kBugHalfX = 40.0f, kBugHalfY = 15.0f, kGooHalfX = 30.0f, kGooHalfY = 4.0f;

/// Room-relative places, in units.
constexpr float kRoomW = 40.0f;
constexpr float kBugX = 4.0f, kStopBlockLeft = 22.0f, kStopBlockRight = 23.6f, kStopBlockH = 1.6f;
constexpr float kRouteMarkerX[] = {12.0f, 15.0f};
constexpr float kStomperX = 31.0f;
constexpr float kTotemX[] = {27.5f, 29.5f, 34.0f, 36.5f};
/// The lure chest stands on the bug's stopping block; the angler lurks below it and its chase
/// scrolls right until the stop marker, then it fights where it is. The chest it drops lands
/// at "wiltopFun". A second angler hangs from a rope balloon (which names no actor yet).
constexpr float kLureX = 22.8f, kAnglerStopX = 30.0f, kChestMarkX = 18.0f, kRopeAnglerX = 10.0f;
constexpr float kDiveMarkerX[] = {6.0f, 14.0f, 20.0f};
/// A stack of breakable blocks on the floor between the lure and the totems, in the gym's
/// tile layer: its left edge lies on the tile grid. The blocks bring their own bodies, so the
/// level's collision leaves their tiles out and a shattered block leaves nothing behind.
constexpr float kBreakBlockLeft = 24.0f;
constexpr int kBreakBlockCount = 2;
constexpr const char* kBreakBlockLayer = "PF_MAIN";

bool WriteBundles(const std::string& folder, std::string* error);

/// The room's level collision: `left` its left edge, `floorTop` its floor's top.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);
/// The tiles of the room's breakable blocks: drawn in the tile layer, never in the collision.
std::vector<tbLevelWriter::Shape> RoomBlockTiles(float left, float floorTop);

}  // namespace tbSampleSetPieces
