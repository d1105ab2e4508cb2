#include "tbSampleSpawners.h"

#include <string>
#include <vector>

#include "tbSampleParts.h"
#include "tbSamplePoints.h"

namespace tbSampleSpawners {

namespace {
constexpr float kSpawnersPixelsPerUnit = 10.0f;
constexpr uint16 kSpawnersModeOrdinary = 1;
}  // namespace

std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop) {
    using tbSamplePoints::Box;
    const float right = left + kRoomWidth;
    return {Box(left, right, floorTop, tbSampleParts::kRoomBottom),                        // the floor
            Box(left, left + tbSampleParts::kTile, tbSampleParts::kRoomTop, floorTop),     // the left wall
            Box(right - tbSampleParts::kTile, right, tbSampleParts::kRoomTop, floorTop)};  // the right wall
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    const std::string managed = "ENDLESS_SPAWNER_MANAGED";
    tbSampleParts::AddPlaced(
        w, left,
        {{"spawnBubbles", kTypeBubbleSpawner, kBubbleX, floorTop, 1.0f, 1.0f, {{"START_AT_SPAWN", "1"}}},
         {"spawnCannon",
          kTypeCannon,
          kCannonX,
          floorTop + kCannonHeight,
          -1.0f,
          1.0f,
          {{"SPAWNTIME", std::to_string(kCannonInterval)}, {"MAX", "3"}}},
         {"spawnRatsA",
          kTypeRatSpawner,
          kRatLeftX,
          floorTop + kRatHeight,
          1.0f,
          1.0f,
          {{"INTERVAL", "A"}, {"QUICKSPAWN", "1"}, {"OFFSET", "0.5"}, {"MAX", "2"}}},
         {"spawnRatsB",
          kTypeRatSpawner,
          kRatRightX,
          floorTop + kRatHeight,
          -1.0f,
          1.0f,
          {{"INTERVAL", "B"}, {"MAX", "2"}}},
         {"spawnManager",
          kTypeManager,
          kManagerX,
          floorTop + kManagerHeight,
          1.0f,
          1.0f,
          {{"ID", kManagerId},
           {"MAX", std::to_string(kManagerMax)},
           {"SPAWN_MIN", "1"},
           {"SPAWN_MAX", "2"},
           {"SPAWN_COOLDOWN", std::to_string(kManagerCooldown)}}},
         {"managedLeft", kTypeManaged, kManagedX[0], floorTop, 1.0f, 1.0f, {{managed, "1"}, {"ID", kManagerId}}},
         {"managedMiddle", kTypeManaged, kManagedX[1], floorTop, 1.0f, 1.0f, {{managed, "1"}, {"ID", kManagerId}}},
         {"managedRight",
          kTypeManaged,
          kManagedX[2],
          floorTop,
          -1.0f,
          1.0f,
          {{managed, "1"}, {"ID", kManagerId}, {"NO_WARNING", "1"}}}},
        0.0f);
    // The zone covers the room; its player zone is the room's middle.
    const float roomHeight = tbSampleParts::kRoomTop - tbSampleParts::kRoomBottom;
    tbLevelWriter::SpawnPoint zone =
        tbSamplePoints::At("bouncerZone", kTypeBouncerZone, left + kZoneX, floorTop + kZoneHeight,
                           {{"SPAWNFROM", "BOTH"},
                            {"WAITTIME", std::to_string(kZoneWait)},
                            {"CAP", std::to_string(kZoneCap)},
                            {"PLAYER_ZONE", kZoneMarker}},
                           0.0f);
    zone.mode = kSpawnersModeOrdinary;
    zone.param0 = kRoomWidth * kSpawnersPixelsPerUnit;
    zone.param1 = roomHeight * kSpawnersPixelsPerUnit;
    w.AddSpawnPoint(zone);
    tbLevelWriter::SpawnPoint area =
        tbSamplePoints::At(kZoneMarker, 0, left + kZoneX, floorTop + kZoneHeight, {}, 0.0f);
    area.param0 = kPlayerZoneWidth * kSpawnersPixelsPerUnit;
    area.param1 = roomHeight * 0.5f * kSpawnersPixelsPerUnit;
    w.AddMarker(area);
}

}  // namespace tbSampleSpawners
