#include "tbSampleWater.h"

#include <vector>

#include "math/tbVector3.h"
#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSamplePoints.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSampleWater {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr uint16 kTypeWaterLayer = 267;
constexpr uint16 kTypeRowboat = 341;
constexpr uint16 kTypeBelt = 113;
constexpr uint32 kWaterTilePixels = 16;
constexpr uint32 kWaterRoomW = 25, kWaterRoomH = 15;
/// Spawn points stand their objects this far right of and below the path they follow.
constexpr float kPathShiftX = -0.8f, kPathShiftY = 0.8f;
/// The pool, in units from the room's left edge and the floor's top.
constexpr float kPoolLeft = 4.0f, kPoolRight = 36.0f, kPoolDepth = 6.0f;

void AddLoop(Writer& w, const char* name, const std::vector<int32>& frames, float seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
}

int32 Centred(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f); }

std::vector<uint8> RowboatBundle() {
    Writer w;
    const Writer::Picture hull = Writer::SolidPicture(int32(2 * kHullHalfX), int32(2 * kHullHalfY), kHullColor);
    Writer::Picture rocked = hull;
    for (int32 x = 0; x < hull.width; ++x) rocked.pixels[size_t(x)] = 0;
    const int32 still = Centred(w, hull), rocking = Centred(w, rocked);
    AddLoop(w, "idle", {still, rocking}, 0.5f);
    AddLoop(w, "idle_long", {still, still, rocking}, 0.5f);
    AddLoop(w, "apples", {w.AddFrame(Writer::SolidPicture(24, 8, kAppleColor), -12.0f, -10.0f)}, 1.0f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, kHullHalfX, kHullHalfY));
    // The deck the heroes stand on, and the end walls that keep them aboard.
    w.AddBundleNode(Node::Rect("world_collision1", 0.0f, kHullHalfY - 1.0f, kHullHalfX - 2.0f * kWallHalfX, 1.0f));
    w.AddBundleNode(Node::Rect("world_collision2", -kWallX, kWallY, kWallHalfX, kWallHalfY));
    w.AddBundleNode(Node::Rect("world_collision3", kWallX, kWallY, kWallHalfX, kWallHalfY));
    w.AddBundleNode(Node::Rect("attack_collision_left", -kHullHalfX - 8.0f, 0.0f, 8.0f, kHullHalfY));
    w.AddBundleNode(Node::Rect("attack_collision_right", kHullHalfX + 8.0f, 0.0f, 8.0f, kHullHalfY));
    return w.Build();
}

tbLevelWriter::SpawnPoint Boat(const char* name, float x, float y, std::vector<tbLevelWriter::Property> keys) {
    tbLevelWriter::SpawnPoint p = tbSamplePoints::At(name, kTypeRowboat, x, y, std::move(keys));
    p.param0 = 2.0f * kHullHalfX;
    p.param1 = 2.0f * kHullHalfY;
    return p;
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kRowboatPath, RowboatBundle(), error);
}

void AddGymRoom(tbLevelWriter& level, float left, float floorY) {
    const float poolTop = floorY + kPoolDepth;
    // The water itself, and a float in it that the water lifts with whatever stands on it.
    level.AddCollisionLayer(
        {kWaterBodies, 0x100, 0x2, {tbSamplePoints::Box(left + kPoolLeft, left + kPoolRight, poolTop, floorY)}});
    level.AddCollisionLayer(
        {kFloatBodies,
         0x1,
         0x3,
         {tbSamplePoints::Box(left + kPoolRight - 6.0f, left + kPoolRight - 2.0f, poolTop - 0.4f, poolTop - 1.2f)}});
    const tbVector3 at(left + kPoolLeft + 1.0f, floorY, 0.0f);
    const tbVector3 from(at.x + kPathShiftX, at.y + kPathShiftY, 0.0f);
    level.AddSpline(
        tbSplineWriter::Build(kRisePath, {tbSplineWriter::Line(from, from + tbVector3(0.0f, kRise, 0.0f))}));
    level.AddSpawnPoint(tbSamplePoints::At("water_pool", kTypeWaterLayer, at.x, at.y,
                                           {{"LAYER1", kArtLayer},
                                            {"UWLAYER1", kUnderwaterLayer},
                                            {"COLLISION1", kWaterBodies},
                                            {"COLLISION2", kFloatBodies},
                                            {"PATH", kRisePath},
                                            {"TIME", std::to_string(kRiseSeconds)},
                                            {"TYPE", "REVERSE"}}));
    level.AddSpawnPoint(Boat("rowboat_apples", left + 12.0f, poolTop + 1.0f, {{"APPLE", "1"}}));
    level.AddSpawnPoint(Boat("rowboat_group_a", left + 24.0f, poolTop + 1.0f, {{"SPAWNIFNONE", "ferry"}}));
    level.AddSpawnPoint(
        Boat("rowboat_group_b", left + 26.0f, poolTop + 1.0f, {{"SPAWNIFNONE", "ferry"}, {"LONG", "1"}}));
    // A current under the surface: the belt drifts the boats that float over it to the left.
    tbLevelWriter::SpawnPoint belt =
        tbSamplePoints::At("water_current", kTypeBelt, left + 20.0f, poolTop - 1.0f, {{"direction", "left"}});
    belt.param0 = 96.0f;
    belt.param1 = 16.0f;
    level.AddSpawnPoint(belt);
}

void AddLayers(tbLayerWriter& layers, unsigned rooms, unsigned room, float left, float top) {
    const struct {
        const char* name;
        unsigned colour;
        uint32 firstRow;
    } kinds[] = {{kArtLayer, kWaterColor, 9}, {kUnderwaterLayer, kDeepColor, 10}};
    for (const auto& kind : kinds) {
        tbLayerWriter::Image sheet;
        sheet.width = kWaterTilePixels;
        sheet.height = kWaterTilePixels;
        for (uint32 i = 0; i < kWaterTilePixels * kWaterTilePixels; ++i) sheet.pixels.push_back(kind.colour);
        const uint32 image = layers.AddImage(sheet);
        const uint32 uvBase = layers.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
        tbLayerWriter::Layer layer;
        layer.name = kind.name;
        layer.batches = {{1, image, 0, 0, uvBase}};
        layer.roomsAcross = rooms;
        layer.roomsDown = 1;
        layer.originX = left + 0.8f;
        layer.originY = top - 0.8f;
        for (uint32 r = 0; r < rooms; ++r) {
            std::vector<uint16> cells(kWaterRoomW * kWaterRoomH, 0);
            if (r == room) {
                // The surface row, or everything under it, over the pool's width.
                const uint32 lastRow = kind.firstRow == 9 ? 9 : kWaterRoomH - 3;
                for (uint32 y = kind.firstRow; y <= lastRow; ++y) {
                    for (uint32 x = 3; x <= 22; ++x) cells[size_t(y) * kWaterRoomW + x] = 0x8001;
                }
            }
            layer.rooms.push_back(cells);
        }
        layers.AddLayer(layer);
    }
}

}  // namespace tbSampleWater
