#pragma once

#include <vector>

#include "tbLevelWriter.h"

/// The enemy gym's spawner room: endless spawners of bubbles rising from the floor, cannonballs
/// from the right wall on their interval and flying rats from an "A" and a "B" spawner taking
/// turns; a manager with its trio of managed points, each spawn announced by a warning (one
/// point without); and a zone sending bouncers in from both sides while a hero stands in its
/// player zone.
namespace tbSampleSpawners {

/// Places in the room from its left edge, in units.
constexpr float kBubbleX = 6.0f, kCannonX = 37.6f, kCannonHeight = 2.4f, kRatLeftX = 4.0f, kRatRightX = 36.0f,
                kRatHeight = 9.0f, kManagerX = 20.0f, kManagerHeight = 6.0f, kZoneX = 20.0f, kZoneHeight = 5.0f;
constexpr float kManagedX[] = {12.0f, 20.0f, 28.0f};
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
