#include "tbSampleFliers.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleFliers {
namespace {

using tbSampleParts::Sequence;

constexpr float kFlierLoop = 0.1f;

using Shape = tbLevelWriter::Shape;
using tbSampleParts::Placed;
using tbSamplePoints::Box;

// Room-relative places, in world units.
constexpr float kPondLeft = tbSampleParts::kTile, kPondRight = tbSampleParts::kRoomW - tbSampleParts::kTile;
constexpr float kPondDepth = 2.4f, kWaterBelowFloor = 0.2f;
constexpr float kIslandLeft = 18.4f, kIslandRight = 21.6f;
constexpr float kBlockLeft = 6.4f, kBlockRight = 8.0f, kBlockBottom = 3.0f, kBlockTop = 7.0f;
/// Where the fish wait, under the water line.
constexpr float kFishBelowFloor = 1.2f;
constexpr float kBoatX = 36.0f, kBoatAboveWater = 1.0f;
constexpr float kKnifeWave = 8.0f * 3.14159265f;
constexpr uint16 kModeOrdinary = 1;
constexpr uint16 kTypeSineKnife = 10, kTypeManta = 84, kTypeRowboat = 341, kTypePondFish = 351, kTypeSkyFish = 375;

}  // namespace

std::vector<Shape> RoomSolids(float left, float floorTop) {
    const float f = floorTop;
    // The floor is the pond's bed; the room's walls are its banks.
    return tbSampleParts::RoomSolids(
        left, f - kPondDepth,
        {
            Box(left + kIslandLeft, left + kIslandRight, f, f - kPondDepth),              // the island
            Box(left + kBlockLeft, left + kBlockRight, f + kBlockTop, f + kBlockBottom),  // the hanging block
        });
}

std::vector<Shape> RoomWater(float left, float floorTop) {
    const float top = floorTop - kWaterBelowFloor, bottom = floorTop - kPondDepth;
    return {Box(left + kPondLeft, left + kIslandLeft, top, bottom),
            Box(left + kIslandRight, left + kPondRight, top, bottom)};
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    const float f = floorTop, fish = f - kFishBelowFloor;
    // The fish face the island from both sides; a plain leap carries them over it into the water
    // beyond, the colliding one lands on the island and slides off it.
    const std::vector<Placed> points = {
        {"schoolRed", kTypeSkyFish, 4.0f, f + 15.0f, 1.0f, 1.0f, {{"COUNT", "4"}, {"RED", "2"}}},
        {"schoolPatrol", kTypeSkyFish, 12.0f, f + 12.0f, 1.0f, 1.0f, {{"TYPE", "PATROL"}, {"PATROL_WIDTH", "8"}}},
        {"schoolFire", kTypeSkyFish, 30.0f, f + 17.0f, -1.0f, 1.0f, {{"FIRE", "1"}, {"HEIGHT_CYCLE", "2"}}},
        {"schoolDive", kTypeSkyFish, 36.0f, f + 9.0f, -1.0f, 1.0f, {{"TURN_PLAYER", "1"}, {"COUNT", "3"}}},
        {"mantaBlock", kTypeManta, 3.2f, f + 5.0f, 1.0f, 1.0f, {}},
        {"mantaRange", kTypeManta, 28.0f, f + 5.0f, 1.0f, 1.0f, {{"tileRange", "3"}}},
        {"knifeA", kTypeSineKnife, 3.2f, f + 10.0f, 1.0f, 1.0f, {}},
        {"knifeB", kTypeSineKnife, 3.2f + kKnifeWave, f + 10.0f, 1.0f, 1.0f, {}},
        {"fishPlain", kTypePondFish, 13.0f, fish, 1.0f, 1.0f, {}},
        {"fishSpit", kTypePondFish, 16.0f, fish, 1.0f, 1.0f, {{"SPIT", "1"}}},
        {"fishUp", kTypePondFish, 24.0f, fish, -1.0f, 1.0f, {{"UP", "1"}}},
        {"fishRespawn", kTypePondFish, 27.0f, fish, -1.0f, 1.0f, {{"RESPAWN", "1"}}},
        {"fishSlide", kTypePondFish, 5.0f, fish, 1.0f, 1.0f, {{"COLLIDE_SLIDE", "1"}, {"TRIGGER_RANGE_X", "10"}}},
        {"fishSearch", kTypePondFish, 10.0f, fish, 1.0f, 1.0f, {{"SEARCH_X", "2"}}},
        {"fishRangeY", kTypePondFish, 25.5f, fish, -1.0f, 1.0f, {{"TRIGGER_RANGE_Y", "2"}}},
        {"fishByBoat", kTypePondFish, 33.0f, fish, -1.0f, 1.0f, {}},
    };
    tbSampleParts::AddPlaced(w, left, points, 0.0f);
    tbLevelWriter::SpawnPoint boat =
        tbSamplePoints::At("flierRowboat", kTypeRowboat, left + kBoatX, f - kWaterBelowFloor + kBoatAboveWater, {});
    boat.mode = kModeOrdinary;
    w.AddSpawnPoint(boat);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    // Fliers and swimmers turn and bob about their middle.
    const tbSampleParts::BodyBundle bundles[] = {
        {kSineKnifePath,
         16,
         8,
         8.0f,
         4.0f,
         kSineKnifeColor,
         {{"idle", 2, kFlierLoop}, {"idleThrustersOff", 2, kFlierLoop}, {"broken", 2, kFlierLoop}},
         true},
        {kSkyFishPath, 24, 12, 12.0f, 6.0f, kSkyFishColor, {{"idle", 4, kFlierLoop}}, true},
        {kSkyFishSmallPath, 12, 8, 6.0f, 4.0f, kSkyFishSmallColor, {{"idle", 4, kFlierLoop}}, true},
        {kSkyFishFirePath, 12, 8, 6.0f, 4.0f, kSkyFishFireColor, {{"idle", 4, kFlierLoop}}, true},
        {kMantaPath, 32, 12, 14.0f, 5.0f, kMantaColor, {{"swim", 4, kFlierLoop}, {"bank", 2, kFlierLoop}}, true},
        {kSkullFloaterPath,
         16,
         16,
         7.0f,
         7.0f,
         kSkullFloaterColor,
         {{"skullFloater", 4, kFlierLoop}, {"skullShot", 2, kFlierLoop}},
         true},
        {kPondFishPath,
         16,
         10,
         6.0f,
         4.0f,
         kPondFishColor,
         {{"upIdle", 2, kFlierLoop},
          {"float45", 2, kFlierLoop},
          {"floatFront", 2, kFlierLoop},
          {"float", 2, kFlierLoop},
          {"float90", 2, kFlierLoop},
          {"spit", 2, kFlierLoop},
          {"slide", 2, kFlierLoop},
          {"jump", 3, kFlierLoop}},
         true},
        {kPondFishSpitPath,
         8,
         8,
         3.0f,
         3.0f,
         kPondFishSpitColor,
         {{"ichorAngle", 2, kFlierLoop}, {"ichorStraight", 2, kFlierLoop}},
         true},
    };
    if (!tbToolFiles::MakeDirs(folder + "/enemies", error)) return false;
    for (const tbSampleParts::BodyBundle& b : bundles) {
        if (!tbToolFiles::Write(folder + "/" + b.path, tbSampleParts::BuildBody(b), error)) return false;
    }
    return true;
}

}  // namespace tbSampleFliers
