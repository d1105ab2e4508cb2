#pragma once

#include <vector>

#include "tbLevelWriter.h"

/// The enemy gym's spawner room: endless spawners of bubbles rising from the floor, cannonballs
/// from the right on their interval and flying rats from an "A" and a "B" spawner taking
/// turns; a manager with its trio of managed points, each spawn announced by a warning (one
/// point without); and a zone sending bouncers in from both sides while a hero stands in its
/// player zone.
namespace tbSampleSpawners {

/// The room is two of the gym's rooms wide, twice the view: the zone sends its bouncers in from
/// just beyond the view's edges, which must lie in open space, not in the room's walls, while
/// the hero stands in its player zone.
constexpr float kRoomWidth = 80.0f;
/// Places in the room from its left edge, in units: the spawners keep to its middle.
constexpr float kBubbleX = 26.0f, kCannonX = 57.6f, kCannonHeight = 2.4f, kRatLeftX = 24.0f, kRatRightX = 56.0f,
                kRatHeight = 9.0f, kManagerX = 40.0f, kManagerHeight = 6.0f, kZoneX = 40.0f, kZoneHeight = 5.0f;
constexpr float kManagedX[] = {32.0f, 40.0f, 48.0f};
/// The player zone's width about the room's middle: a hero anywhere in it keeps both edges of
/// the view well inside the walls.
constexpr float kPlayerZoneWidth = 20.0f;
/// The manager's id, which its points name, and its limits.
constexpr const char* kManagerId = "7";
constexpr int kManagerMax = 2;
constexpr float kManagerCooldown = 2.0f, kCannonInterval = 2.5f, kZoneWait = 1.0f;
constexpr int kZoneCap = 4;
constexpr const char* kZoneMarker = "spawnerRoomZone";

constexpr unsigned short kTypeBubbleSpawner = 154, kTypeCannon = 41, kTypeRatSpawner = 34, kTypeManager = 299,
                         kTypeBouncerZone = 394, kTypeManaged = 258;

std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

}  // namespace tbSampleSpawners
