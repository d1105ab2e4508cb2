#include "tbSampleHazards.h"

#include <string>
#include <vector>

#include <cmath>

#include "math/tbVector3.h"
#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSamplePoints.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSampleHazards {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr uint32 kTileColor = 0xff606060u;
constexpr uint32 kChargeColor = 0xff40c0f0u;
constexpr uint32 kBoltColor = 0xfff0ffffu;
constexpr uint32 kBurnerColor = 0xff405080u;
constexpr uint32 kFlameColor = 0xff2080ffu;
constexpr uint32 kFlameCore = 0xff80e0ffu;
constexpr uint32 kCauldronColor = 0xff303030u;
constexpr uint32 kLavaColor = 0xff1040e0u;
constexpr uint32 kGooColor = 0xff40c080u;

// The gym's tiles: 16 pixels, 25 x 15 a room, 10 pixels a unit.
constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr float kTileUnits = 1.6f;
/// The crushing wall: two tiles wide and three tall, its cells in the room's columns and rows.
constexpr uint32 kCrushColumn0 = 21, kCrushColumn1 = 22, kCrushRow0 = 1, kCrushRow1 = 3;
/// It comes down until its bottom is this far above the floor.
constexpr float kCrushGap = 0.8f;

Writer::Picture Box(int32 w, int32 h, uint32 colour) { return Writer::SolidPicture(w, h, colour); }
int32 Centred(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f); }

void AddLoop(Writer& w, const char* name, const std::vector<int32>& frames, float seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
}

std::vector<uint8> ElectricTileBundle() {
    Writer w;
    const int32 rest = Centred(w, Box(16, 16, kTileColor));
    const int32 charged = Centred(w, Box(16, 16, kChargeColor));
    // The sequence's name keeps the levels' spelling.
    AddLoop(w, "eclectricTile", {rest}, 1.0f);
    AddLoop(w, "idle", {rest}, 1.0f);
    AddLoop(w, "active", {rest, charged}, 0.1f);
    AddLoop(w, "lit", {charged, Centred(w, Box(16, 16, kBoltColor))}, 0.05f);
    AddLoop(w, "electricity", {Centred(w, Box(4, 16, kBoltColor)), Centred(w, Box(2, 16, kChargeColor))}, 0.05f);
    return w.Build();
}

std::vector<uint8> BurnerBundle() {
    Writer w;
    const int32 nozzle = Centred(w, Box(16, 16, kBurnerColor));
    const int32 low = w.AddFrame(Box(8, 16, kFlameColor), -4.0f, -40.0f);
    const int32 high = w.AddFrame(Box(12, 32, kFlameCore), -6.0f, -56.0f);
    AddLoop(w, "idle", {nozzle}, 1.0f);
    AddLoop(w, "intro", {nozzle, low}, 0.15f);
    const int32 loop = w.AddSequence("loop");
    w.AddSequenceFrame(loop, high, 0.08f);
    w.AddSequenceFrame(loop, low, 0.08f);
    // The flame reaches three tiles above the nozzle, and only while it burns.
    w.AddSequenceNode(loop, Node::Rect("attack_collision", 0.0f, 32.0f, 6.0f, 24.0f));
    AddLoop(w, "outro", {low, nozzle}, 0.1f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 8.0f, 8.0f));
    return w.Build();
}

std::vector<uint8> CauldronBundle() {
    Writer w;
    const int32 upright = Centred(w, Box(24, 20, kCauldronColor));
    const int32 tipped = w.AddFrame(Box(20, 24, kCauldronColor), -8.0f, -12.0f);
    AddLoop(w, "Default", {upright}, 1.0f);
    AddLoop(w, "idle", {upright}, 1.0f);
    AddLoop(w, "pouring", {tipped, w.AddFrame(Box(20, 24, kFlameColor), -8.0f, -12.0f)}, 0.1f);
    // One falling drop: a flickering blob the size of its body.
    AddLoop(w, "magma", {Centred(w, Box(8, 12, kFlameColor)), Centred(w, Box(6, 12, kLavaColor))}, 0.08f);
    return w.Build();
}

std::vector<uint8> LavaPoolBundle() {
    Writer w;
    const char* const kTiles[] = {
        "lavaLeftBottom",  "lavaLeftDeep",  "lavaLeftMid",  "lavaLeftTop",  "lavaMid", "lavaMidTop",
        "lavaRightBottom", "lavaRightDeep", "lavaRightMid", "lavaRightTop", "deep"};
    // Tiles are drawn from their top-left corner; two frames make the lava bubble.
    const int32 hot = w.AddFrame(Box(16, 16, kLavaColor), 0.0f, -16.0f);
    const int32 glow = w.AddFrame(Box(16, 16, kFlameColor), 0.0f, -16.0f);
    for (const char* name : kTiles) AddLoop(w, name, {hot, glow}, 0.2f);
    return w.Build();
}

std::vector<uint8> LavaDripBundle() {
    Writer w;
    const int32 small = Centred(w, Box(4, 4, kLavaColor));
    const int32 round = Centred(w, Box(10, 12, kLavaColor));
    AddLoop(w, "drip", {small, Centred(w, Box(8, 8, kLavaColor)), round}, 0.1f);
    AddLoop(w, "fall", {round, Centred(w, Box(8, 14, kFlameColor))}, 0.08f);
    AddLoop(w, "splash", {Centred(w, Box(16, 4, kLavaColor)), Centred(w, Box(20, 2, kFlameColor))}, 0.08f);
    return w.Build();
}

std::vector<uint8> GooDripBundle() {
    Writer w;
    const int32 ball = Centred(w, Box(14, 20, kGooColor));
    AddLoop(w, "ground", {w.AddFrame(Box(14, 20, kGooColor), -7.0f, -20.0f)}, 1.0f);
    AddLoop(w, "fall", {ball}, 1.0f);
    AddLoop(w, "drip", {Centred(w, Box(6, 6, kGooColor)), Centred(w, Box(10, 12, kGooColor))}, 0.1f);
    AddLoop(w, "dripIdle", {Centred(w, Box(10, 12, kGooColor))}, 0.2f);
    AddLoop(w, "dissipate", {Centred(w, Box(18, 8, kGooColor)), Centred(w, Box(20, 4, kGooColor))}, 0.08f);
    return w.Build();
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kElectricTilePath, ElectricTileBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kBurnerPath, BurnerBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kCauldronPath, CauldronBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kLavaDripPath, LavaDripBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kGooDripPath, GooDripBundle(), error) &&
           tbToolFiles::MakeDir(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBattleGooDripPath, GooDripBundle(), error) &&
           tbToolFiles::MakeDirsFor(folder + "/" + kLavaPoolPath, error) &&
           tbToolFiles::Write(folder + "/" + kLavaPoolPath, LavaPoolBundle(), error);
}

void AddGymRoom(tbLevelWriter& level, float left, float floorY) {
    constexpr uint16 kTypeBurner = 99;
    constexpr uint16 kTypeElectricTile = 383;
    constexpr float kTile = 1.6f;
    // A floor of six electric tiles: stepping on any one sets off the whole row.
    for (int32 i = 0; i < 6; ++i) {
        const float x = left + 4.0f + float(i) * kTile;
        level.AddSpawnPoint(tbSamplePoints::At("electric_" + std::to_string(i), kTypeElectricTile, x, floorY, {}));
    }
    // Two timed burners half a cycle (1.0 s of 2.0 s) apart, and one lit by weight.
    level.AddSpawnPoint(tbSamplePoints::At("burner_a", kTypeBurner, left + 18.0f, floorY + kTile,
                                           {{"TIMEOFF", "1.0"}, {"TIMEON", "0.5"}}));
    level.AddSpawnPoint(tbSamplePoints::At("burner_b", kTypeBurner, left + 22.0f, floorY + kTile,
                                           {{"TIMEOFF", "1.0"}, {"TIMEON", "0.5"}, {"TIMEOFFSET", "1.0"}}));
    level.AddSpawnPoint(tbSamplePoints::At("burner_weight", kTypeBurner, left + 27.0f, floorY + kTile, {{"S", ""}}));
    // Cauldrons hanging under the ceiling: two on the default cycle, one on its own timing
    // with warnings, one pouring magma.
    constexpr uint16 kTypeCauldron = 27;
    const float hang = floorY + 9.6f;
    level.AddSpawnPoint(tbSamplePoints::At("cauldron_a", kTypeCauldron, left + 5.0f, hang, {}));
    level.AddSpawnPoint(tbSamplePoints::At("cauldron_b", kTypeCauldron, left + 9.0f, hang, {}));
    level.AddSpawnPoint(tbSamplePoints::At("cauldron_timed", kTypeCauldron, left + 14.0f, hang,
                                           {{"TIME_ON", "1"}, {"TIME_OFF", "2"}, {"TIME_WARNING", "0.5"}}));
    level.AddSpawnPoint(tbSamplePoints::At("cauldron_magma", kTypeCauldron, left + 31.0f, hang,
                                           {{"TIME_OFF", "1"}, {"OIL_LAVA_DEATH", ""}}));
    // A row of ten lava tiles, its edge tiles at either end, and a permanent goo step.
    constexpr uint16 kTypeLavaPool = 61;
    for (int32 i = 0; i < 10; ++i) {
        const char* type = i == 0 ? "3" : (i == 9 ? "9" : "5");
        level.AddSpawnPoint(tbSamplePoints::At("lava_" + std::to_string(i), kTypeLavaPool,
                                               left + 15.2f + float(i) * kTile, floorY - kTile, {{"TYPE", type}},
                                               0.0f));
    }
    level.AddSpawnPoint(
        tbSamplePoints::At("goo_step", kTypeLavaPool, left + 32.0f, floorY, {{"GOO", "TRUE"}, {"TYPE", "4"}}, 0.0f));
    // A lava drop under the ceiling and a goo ball to knock along the floor.
    constexpr uint16 kTypeLavaDrop = 65, kTypeGooBall = 63;
    level.AddSpawnPoint(tbSamplePoints::At("lava_drop", kTypeLavaDrop, left + 24.0f, floorY + 11.2f, {}));
    level.AddSpawnPoint(tbSamplePoints::At("goo_ball", kTypeGooBall, left + 12.0f, floorY + 0.5f, {}));
    // A bubble spawner five tiles wide near the ceiling.
    constexpr uint16 kTypeBubbleSpawner = 22;
    tbLevelWriter::SpawnPoint bubbles =
        tbSamplePoints::At("bubble_area", kTypeBubbleSpawner, left + 36.0f, floorY + 8.0f, {{"INTERVAL", "3"}}, 0.0f);
    bubbles.param0 = 5.0f * 16.0f;
    bubbles.param1 = 16.0f;
    level.AddSpawnPoint(bubbles);

    // The crushing wall under the ceiling, drawn by its tile layer; it runs down and back up,
    // resting a second at each end.
    const float roomTop = floorY - kTileUnits * 2.0f + float(kRoomH) * kTileUnits;
    const float x0 = left + float(kCrushColumn0) * kTileUnits, x1 = left + float(kCrushColumn1 + 1) * kTileUnits;
    const float top = roomTop - float(kCrushRow0) * kTileUnits, bottom = roomTop - float(kCrushRow1 + 1) * kTileUnits;
    tbLevelWriter::Shape wall;
    wall.x = int32(std::lround(x0 * 10.0f));
    wall.y = int32(std::lround(-top * 10.0f));
    wall.width = int32(std::lround((x1 - x0) * 10.0f));
    wall.height = int32(std::lround((top - bottom) * 10.0f));
    constexpr uint32 kCharacterBodies = 0x3;
    level.AddCollisionLayer({kCrushCollision, 0x1, kCharacterBodies, {wall}});
    const tbVector3 start(0.5f * (x0 + x1), 0.5f * (top + bottom), 0.0f);
    const tbVector3 end = start - tbVector3(0.0f, bottom - (floorY + kCrushGap), 0.0f);
    level.AddSpline(tbSplineWriter::Build(kCrushPath, {tbSplineWriter::Line(start, end)}));
    constexpr uint16 kTypeCrushingLayer = 114;
    level.AddSpawnPoint(tbSamplePoints::At("crushing_wall", kTypeCrushingLayer, start.x, start.y,
                                           {{"LAYER", kCrushLayer},
                                            {"CRUSH", kCrushCollision},
                                            {"PATH", kCrushPath},
                                            {"TIME", "6"},
                                            {"WAITTIME", "1"},
                                            {"TYPE", "REVERSE"}},
                                           0.0f));
}

void AddLayers(tbLayerWriter& layers, unsigned rooms, unsigned room, float left, float top) {
    tbLayerWriter::Image sheet;
    sheet.width = kTilePixels;
    sheet.height = kTilePixels;
    for (uint32 y = 0; y < kTilePixels; ++y) {
        for (uint32 x = 0; x < kTilePixels; ++x) {
            const bool edge = x == 0 || y == 0 || x == kTilePixels - 1 || y == kTilePixels - 1;
            sheet.pixels.push_back(edge ? 0xff203040u : kCrushColor);
        }
    }
    const uint32 image = layers.AddImage(sheet);
    const uint32 uvBase = layers.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    tbLayerWriter::Layer layer;
    layer.name = kCrushLayer;
    layer.batches = {{1, image, 0, 0, uvBase}};
    layer.roomsAcross = rooms;
    layer.roomsDown = 1;
    layer.originX = left + 0.8f;
    layer.originY = top - 0.8f;
    constexpr uint16 kWallTile = 0x8001;
    for (unsigned r = 0; r < rooms; ++r) {
        std::vector<uint16> cells(kRoomW * kRoomH, 0);
        if (r == room) {
            for (uint32 y = kCrushRow0; y <= kCrushRow1; ++y) {
                for (uint32 x = kCrushColumn0; x <= kCrushColumn1; ++x) cells[size_t(y) * kRoomW + x] = kWallTile;
            }
        }
        layer.rooms.push_back(cells);
    }
    layers.AddLayer(layer);
}

}  // namespace tbSampleHazards
