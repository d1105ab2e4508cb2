#include "tbSampleDevedidGym.h"

#include <vector>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSampleDevedidHero.h"
#include "tbSamplePoints.h"
#include "tbSampleRiders.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSampleDevedidGym {
namespace {

constexpr uint32 kDevedidGymTilePixels = 16;
constexpr uint32 kDevedidGymRoomW = 25, kDevedidGymRoomH = 15;
constexpr int32 kDevedidGymRoomPixelsW = int32(kDevedidGymRoomW * kDevedidGymTilePixels);
constexpr int32 kDevedidGymRoomPixelsH = int32(kDevedidGymRoomH * kDevedidGymTilePixels);
constexpr int32 kDevedidGymLeftPixels = -kDevedidGymRoomPixelsW / 2;
constexpr int32 kDevedidGymTopPixels = -kDevedidGymRoomPixelsH / 2;
constexpr float kDevedidGymLeft = -20.0f, kDevedidGymTop = 12.0f;
constexpr float kDevedidGymCeiling = 8.0f;
constexpr float kDevedidGymLadderHalfWidth = 0.4f;
constexpr uint16 kDevedidGymTile = 0x8001;
constexpr uint16 kDevedidGymTypePlayer = 1, kDevedidGymTypeAmphibian = 131, kDevedidGymTypeGooBlock = 262;
constexpr uint16 kDevedidGymTypeRail = 272;
constexpr float kDevedidGymLedgeDepth = 0.4f;
constexpr uint32 kDevedidGymBodies = 0x2, kDevedidGymRoomShapes = 0x4;

using tbSampleArena::Permanent;
using tbSamplePoints::Box;

/// The solid rectangles: the floor on both sides of the pit, the two walls, the ceiling, the
/// ledge the ladder leads up to, the dash ledges, the pillar and the wheel's block.
std::vector<tbLevelWriter::Shape> DevedidGymSolids() {
    return {Box(kDevedidGymLeft, kPitLeft, kFloorTop, kFloorTop - 3.2f),
            Box(kPitRight, -kDevedidGymLeft, kFloorTop, kFloorTop - 3.2f),
            Box(kDevedidGymLeft, kWallLeft, kDevedidGymCeiling, kFloorTop),
            Box(kWallRight, -kDevedidGymLeft, kDevedidGymCeiling, kFloorTop),
            Box(kDevedidGymLeft, -kDevedidGymLeft, kDevedidGymTop, kDevedidGymCeiling),
            Box(kLedgeLeft, kLedgeRight, kLedgeTop, kLedgeTop - 0.8f),
            Box(kDashLedgeX[0] - kDashLedgeHalfWidth, kDashLedgeX[0] + kDashLedgeHalfWidth, kDashLedgeTop[0],
                kDashLedgeTop[0] - kDevedidGymLedgeDepth),
            Box(kDashLedgeX[1] - kDashLedgeHalfWidth, kDashLedgeX[1] + kDashLedgeHalfWidth, kDashLedgeTop[1],
                kDashLedgeTop[1] - kDevedidGymLedgeDepth),
            Box(kDashLedgeX[2] - kDashLedgeHalfWidth, kDashLedgeX[2] + kDashLedgeHalfWidth, kDashLedgeTop[2],
                kDashLedgeTop[2] - kDevedidGymLedgeDepth),
            Box(kPillarLeft, kPillarRight, kPillarTop, kFloorTop),
            Box(kWheelBlockLeft, kWheelBlockRight, kWheelBlockTop, kFloorTop)};
}

tbLevelWriter::Shape DevedidGymLadder() {
    return Box(kLadderX - kDevedidGymLadderHalfWidth, kLadderX + kDevedidGymLadderHalfWidth, kLadderTop, kFloorTop);
}

std::vector<tbLevelWriter::Shape> DevedidGymDrawn() {
    std::vector<tbLevelWriter::Shape> shapes = DevedidGymSolids();
    shapes.push_back(Box(kSpikesLeft, kSpikesRight, kSpikesTop, kFloorTop));
    shapes.push_back(DevedidGymLadder());
    return shapes;
}

tbLayerWriter DevedidGymLayers() {
    tbLayerWriter w(kDevedidGymTilePixels, kDevedidGymRoomW, kDevedidGymRoomH);
    const uint32 image = tbSampleArena::AddPlainTile(w, kDevedidGymTilePixels, kTileColor);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const tbSampleArena::Grid grid = {
        kDevedidGymTilePixels, kDevedidGymRoomW,     kDevedidGymRoomH,       1,
        kDevedidGymLeftPixels, kDevedidGymTopPixels, kDevedidGymLeft + 0.8f, kDevedidGymTop - 0.8f};
    w.AddLayer(tbSampleArena::SolidLayer(grid, kMainLayer, image, uv, DevedidGymDrawn(), kDevedidGymTile));
    return w;
}

tbLevelWriter DevedidGymLevel() {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", kSolidCategory, kDevedidGymBodies, DevedidGymSolids()});
    w.AddCollisionLayer({"ladder", kLadderCategory, kDevedidGymBodies, {DevedidGymLadder()}});
    w.AddCollisionLayer(
        {"spikes", kSpikeCategory, kDevedidGymBodies, {Box(kSpikesLeft, kSpikesRight, kSpikesTop, kFloorTop)}});
    w.AddCollisionLayer(
        {"pit", kDeathZoneCategory, kDevedidGymBodies, {Box(kPitLeft, kPitRight, kFloorTop - 4.0f, kFloorTop - 6.0f)}});
    w.AddCollisionLayer(
        {"rooms",
         0,
         kDevedidGymRoomShapes,
         {{kDevedidGymLeftPixels, kDevedidGymTopPixels, kDevedidGymRoomPixelsW, kDevedidGymRoomPixelsH, 0, 0}}});
    w.AddSpawnPoint(Permanent(tbSamplePoints::At("player", kDevedidGymTypePlayer, kStartX, kStartY, {})));
    w.AddSpawnPoint(
        Permanent(tbSamplePoints::At("dummy", kDevedidGymTypeAmphibian, kDummyX, kFloorTop, {{"SLEEP", "TRUE"}})));
    const char* const dashDummies[3] = {"dash_dummy_low", "dash_dummy_mid", "dash_dummy_high"};
    for (int32 i = 0; i < 3; ++i) {
        w.AddSpawnPoint(Permanent(tbSamplePoints::At(dashDummies[i], kDevedidGymTypeAmphibian, kDashLedgeX[i],
                                                     kDashLedgeTop[i], {{"SLEEP", "TRUE"}})));
    }
    w.AddSpline(tbSplineWriter::Build(
        kRailSpline, {tbSplineWriter::Line({kRailFromX, kRailFromY, 0.0f}, {kRailToX, kRailToY, 0.0f})}));
    w.AddSpawnPoint(
        Permanent(tbSamplePoints::At("rail", kDevedidGymTypeRail, kRailFromX, kRailFromY, {{"PATH", kRailSpline}})));
    w.AddSpawnPoint(Permanent(tbSamplePoints::At("goo_block", kDevedidGymTypeGooBlock, kBlockX, kFloorTop, {})));
    w.AddMarker(Permanent(tbSamplePoints::At("fall_in", 0, kStartX, kStartY, {})));
    w.AddMarker(Permanent(tbSamplePoints::At("entry", 0, kStartX, kStartY, {})));
    return w;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/levels/gyms", error) && tbSampleDevedidHero::Write(folder, error) &&
           tbSampleRiders::WriteBundles(folder, error) &&
           DevedidGymLevel().WriteFile(folder + "/" + kLevelPath, error) &&
           DevedidGymLayers().WriteFile(folder + "/" + kLayerPath, error);
}

}  // namespace tbSampleDevedidGym
