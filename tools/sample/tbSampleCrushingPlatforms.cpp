#include "tbSampleCrushingPlatforms.h"

#include <vector>

#include "bosses/CrushingPlatform.h"
#include "math/tbVector3.h"
#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSamplePoints.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSampleCrushingPlatforms {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr uint32 kSlabColor = 0xff4878a0u;
constexpr uint16 kPillarTile = 0x8001;
/// The moving platform lays its path half a tile right of and below its centre's path.
constexpr float kHalfTile = 0.8f;

std::vector<uint8> PlatformBundle() {
    Writer w;
    const int32 halfW = int32(kHalfWidth * 10.0f), halfH = int32(kHalfHeight * 10.0f);
    // The hawfel block's palette, which the platform scrolls while it moves.
    w.SetDefaultPalette(CrushingPlatform::kPaletteIndex);
    const int32 frame =
        w.AddFrame(Writer::SolidPicture(2 * halfW, 2 * halfH, kSlabColor), -float(halfW), -float(halfH));
    w.AddSequenceFrame(w.AddSequence("Default"), frame, 1.0f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, float(halfW), float(halfH)));
    return w.Build();
}

/// The path a platform's centre takes from `from` to `to`, as the moving platform reads it.
std::vector<uint8> CentrePath(const char* name, const tbVector3& from, const tbVector3& to) {
    const tbVector3 shift(-kHalfTile, kHalfTile, 0.0f);
    return tbSplineWriter::Build(name, {tbSplineWriter::Line(from + shift, to + shift)});
}

tbLevelWriter::SpawnPoint Platform(const char* name, const char* path, const tbVector3& at) {
    tbLevelWriter::SpawnPoint p = tbSamplePoints::At(name, uint16(CrushingPlatform::kTypeKey), at.x, at.y,
                                                     {{"ANIM", kBundlePath},
                                                      {"PATH", path},
                                                      {"TYPE", "REVERSE"},
                                                      {"TIME", std::to_string(kPassSeconds)},
                                                      {"WAITTIME", std::to_string(kRestSeconds)}});
    // The slab's size in the level's pixels, as a placed box carries it.
    p.param0 = 2.0f * kHalfWidth * 10.0f;
    p.param1 = 2.0f * kHalfHeight * 10.0f;
    return p;
}

tbLevelWriter::Shape Pillar(float left, float floorY) {
    return tbSamplePoints::Box(left + kPillarLeft, left + kPillarLeft + 3.2f, floorY + kPillarTop, floorY);
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kBundlePath, PlatformBundle(), error);
}

void AddGymRoom(tbLevelWriter& level, float left, float floorY) {
    // Solid as the gym's ground.
    level.AddCollisionLayer({kPillarCollision, 0x1, 0x2, {Pillar(left, floorY)}});
    // Dropping from under the ceiling to a hero's height above the floor: a hero under it is
    // pressed to the floor, one riding on top is carried.
    const tbVector3 dropTop(left + kDropX, floorY + kDropTop, 0.0f),
        dropBottom(left + kDropX, floorY + kDropBottom, 0.0f);
    level.AddSpline(CentrePath(kDropPath, dropTop, dropBottom));
    level.AddSpawnPoint(Platform(kDropName, kDropPath, dropTop));
    // Sliding along the floor to within a hero's width of the pillar: a hero in the gap is
    // pressed into the pillar's face.
    const tbVector3 slideFrom(left + kSlideFrom, floorY + kSlideY, 0.0f),
        slideTo(left + kSlideTo, floorY + kSlideY, 0.0f);
    level.AddSpline(CentrePath(kSlidePath, slideFrom, slideTo));
    level.AddSpawnPoint(Platform(kSlideName, kSlidePath, slideFrom));
}

void AddLayers(tbLayerWriter& layers, const tbSampleArena::Grid& grid, float left, float floorY) {
    const uint32 image = tbSampleArena::AddPlainTile(layers, grid.tilePixels, kPillarColor);
    const uint32 uv = layers.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    layers.AddLayer(tbSampleArena::SolidLayer(grid, kPillarLayer, image, uv, {Pillar(left, floorY)}, kPillarTile));
}

}  // namespace tbSampleCrushingPlatforms
