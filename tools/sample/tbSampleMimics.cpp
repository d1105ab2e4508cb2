#include "tbSampleMimics.h"

#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbSampleWorms.h"
#include "tbToolFiles.h"

namespace tbSampleMimics {
namespace {

using Shape = tbLevelWriter::Shape;
using tbSampleParts::Placed;
using tbSampleParts::Sequence;
using tbSamplePoints::Box;

constexpr float kPitDepth = 6.0f;
constexpr uint16 kTypeMimicChest = 256, kTypeMimicPile = 319;
constexpr float kMimicLoop = 0.1f, kMimicOnce = 0.05f;

}  // namespace

std::vector<Shape> RoomSolids(float left, float floorTop) {
    const float right = left + tbSampleParts::kRoomW, bottom = tbSampleParts::kRoomBottom, f = floorTop;
    std::vector<Shape> solids = {
        Box(left, left + kNarrowPitLeft, f, bottom),                  // the floor up to the narrow pit
        Box(left + kNarrowPitRight, left + kWidePitLeft, f, bottom),  // between the pits
        Box(left + kWidePitRight, right, f, bottom),                  // after the wide pit
    };
    for (const Shape& wall : tbSampleParts::RoomWalls(left, floorTop)) solids.push_back(wall);
    return solids;
}

std::vector<Shape> RoomPit(float left, float floorTop) {
    const float bottom = floorTop - kPitDepth;
    return {Box(left + kNarrowPitLeft, left + kNarrowPitRight, bottom, bottom - 2.0f),
            Box(left + kWidePitLeft, left + kWidePitRight, bottom, bottom - 2.0f)};
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    const float f = floorTop;
    const std::vector<Placed> chests = {
        {"mimicMoney", kTypeMimicChest, 4.8f, f, 1.0f, 1.0f, {{"MONEYDROP", "10"}}},
        {"mimicSong", kTypeMimicChest, 15.2f, f, 1.0f, 1.0f, {{"SONG", "3"}, {"MONEYDROP", "10"}}},
        {"mimicMeal", kTypeMimicChest, 17.6f, f, -1.0f, 1.0f, {{"MEAL", ""}}},
        {"mimicRelic", kTypeMimicChest, 20.0f, f, 1.0f, 1.0f, {{"LOOTDROP", "fishingRod"}, {"MONEYDROP", "40"}}},
        {"mimicAbort", kTypeMimicChest, 37.6f, f, -1.0f, 1.0f, {{"ABORT", ""}, {"MONEYDROP", "10"}}},
        {"mimicSleeping", kTypeMimicChest, 6.4f, f, -1.0f, 1.0f, {{"SLEEPING", ""}, {"RANGE_X", "4"}}},
    };
    tbSampleParts::AddPlaced(w, left, chests, tbSamplePoints::kPointLift);
    tbSampleParts::AddPlaced(w, left, {{"mimicPileTreasure", kTypeMimicPile, 2.8f, f + 0.4f, 1.0f, 1.0f, {}}},
                             tbSamplePoints::kPointLift);
    tbSampleWorms::AddRoomPoints(w, left, floorTop);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    // The fox hides in the chest, whose halves draw in front of and behind it.
    const tbSampleParts::BodyBundle chest = {
        kMimicChestPath,
        16,
        14,
        7.0f,
        7.0f,
        0xffb07030u,
        {{"foxHiding", 2, 0.3f},
         {"idle", 2, 0.3f},
         {"foxIdle", 2, 0.3f},
         {"foxJumpRise", 2, kMimicLoop},
         {"foxJumpFall", 2, kMimicLoop},
         {"foxJumpLand", 2, kMimicOnce},
         {"chestBack", 1, 1.0f},
         {"chestFront", 1, 1.0f}},
    };
    return tbToolFiles::MakeDirs(folder + "/enemies", error) &&
           tbToolFiles::Write(folder + "/" + kMimicChestPath, tbSampleParts::BuildBody(chest), error) &&
           tbSampleWorms::WriteBundles(folder, error);
}

}  // namespace tbSampleMimics
