#include "tbSampleTravellers.h"

#include <vector>

#include "math/tbVector3.h"
#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleDebris.h"
#include "tbSamplePoints.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSampleTravellers {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr int32 kTilePixels = 16;
constexpr uint32 kPlatformColor = 0xff60a0c0u;
constexpr uint32 kSepiaColor = 0xff5080a0u;
constexpr uint32 kSpikeColor = 0xffc0c0c0u;
constexpr uint32 kIceColor = 0xfff0e0a0u;
constexpr uint32 kGhostColor = 0xff807060u;
constexpr uint32 kLadderColor = 0xff2870a8u;
constexpr uint32 kRollerColor = 0xff404040u;
constexpr uint32 kBoneColor = 0xffd0e0e8u;
constexpr uint32 kValveColor = 0xff3040c0u;
constexpr uint32 kSnowColor = 0xfffff8f0u;

int32 Centred(Writer& w, int32 width, int32 height, uint32 colour) {
    return w.AddFrame(Writer::SolidPicture(width, height, colour), -width * 0.5f, -height * 0.5f);
}

/// A tile piece whose picture hangs from its top-left corner, as the tiled rectangles lay them.
int32 Tile(Writer& w, uint32 colour) {
    return w.AddFrame(Writer::SolidPicture(kTilePixels, kTilePixels, colour), 0.0f, 0.0f);
}

int32 Loop(Writer& w, const char* name, const std::vector<int32>& frames, f32 seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
    return s;
}

std::vector<uint8> PlatformBundle(uint32 colour) {
    Writer w;
    const f32 halfW = kPlatformWidth * 0.5f, halfH = kPlatformHeight * 0.5f;
    const Node body = Node::Rect("world_collision", 0.0f, 0.0f, halfW, halfH);
    const int32 plain = Centred(w, kPlatformWidth, kPlatformHeight, colour);
    w.AddFrameNode(plain, body);
    Loop(w, "Default", {plain}, 1.0f);
    const int32 spiked = Centred(w, kPlatformWidth, kPlatformHeight + 2 * kSpikeHeight, kSpikeColor);
    w.AddFrameNode(spiked, body);
    const f32 spikeY = halfH + kSpikeHeight * 0.5f;
    w.AddFrameNode(spiked, Node::Rect("spike_collision", 0.0f, -spikeY, halfW, kSpikeHeight * 0.5f));
    w.AddFrameNode(spiked, Node::Rect("spike_collision2", 0.0f, spikeY, halfW, kSpikeHeight * 0.5f));
    Loop(w, "spikes", {spiked}, 1.0f);
    const int32 icy = Centred(w, kPlatformWidth, kPlatformHeight, kIceColor);
    w.AddFrameNode(icy, body);
    w.AddFrameNode(icy, Node::Rect("ice", 0.0f, 0.0f, halfW, halfH));
    w.AddFrameNode(icy, Node::Bool("dir_up", true));
    Loop(w, "ice", {icy}, 1.0f);
    return w.Build();
}

std::vector<uint8> GhostWallBundle() {
    Writer w;
    Loop(w, "ghostWallSingle", {Tile(w, kGhostColor)}, 1.0f);
    const int32 front = Centred(w, kTilePixels, kTilePixels * 2, kGhostColor);
    w.AddFrameNode(front, Node::Rect("world_collision", 0.0f, 0.0f, kTilePixels * 0.5f, kTilePixels * 1.0f));
    Loop(w, "ghostWallFront", {front}, 1.0f);
    return w.Build();
}

std::vector<uint8> LadderBundle(bool conveyor) {
    Writer w;
    // The rungs scroll: two frames a quarter tile apart.
    const int32 a = Tile(w, kLadderColor), b = Tile(w, kLadderColor & 0xffe0e0e0u);
    Loop(w, "up", {a, b}, 0.1f);
    if (!conveyor) {
        Loop(w, "ladder", {a}, 1.0f);
        Loop(w, "ladderTop", {Tile(w, kLadderColor | 0x00202020u)}, 1.0f);
    }
    return w.Build();
}

std::vector<uint8> RollerBundle() {
    Writer w;
    for (const char* name : {"cornerUL", "cornerUR", "top"})
        Loop(w, name, {Tile(w, kRollerColor), Tile(w, kRollerColor | 0x00101010u)}, 0.08f);
    for (const char* name : {"bottomLL", "bottomLR", "bottom"}) Loop(w, name, {Tile(w, kRollerColor)}, 1.0f);
    return w.Build();
}

std::vector<uint8> WeightedBundle() {
    Writer w;
    // Frames 0 to 2 of the top pieces: no rider, one rider, several (the bones sink lower).
    for (const char* name : {"skellyUL", "skellUR", "skellyTop"}) {
        const int32 s = w.AddSequence(name);
        for (int32 i = 0; i < 3; ++i) w.AddSequenceFrame(s, Tile(w, kBoneColor - uint32(i) * 0x00202020u), 1.0f);
    }
    for (const char* name : {"center", "left", "right", "centerSingle"})
        Loop(w, name, {Tile(w, kBoneColor & 0xff808080u)}, 1.0f);
    return w.Build();
}

std::vector<uint8> ValveBundle() {
    Writer w;
    const int32 wheel = Centred(w, 24, 24, kValveColor);
    w.AddFrameNode(wheel, Node::Rect("defense_collision", 0.0f, 0.0f, 12.0f, 12.0f));
    Loop(w, "idle", {wheel}, 1.0f);
    Loop(w, "lever", {Centred(w, 4, 20, kValveColor | 0x00404040u), Centred(w, 20, 4, kValveColor | 0x00404040u)},
         0.1f);
    return w.Build();
}

}  // namespace

std::vector<uint8> SnowBundle() {
    Writer w;
    // The snow falls' own looks, then the kelbun arena's cells: the opening cover, the cover a
    // refill leaves, and the round table's covered and open looks.
    for (const char* name : {"idle", "fall", "onSpikes", "bossCover", "onSpikesRoundTable", "spikesRoundTable"}) {
        const int32 f = Tile(w, kSnowColor);
        w.AddFrameNode(f, Node::Rect("defense_collision", 8.0f, 8.0f, 8.0f, 8.0f));
        Loop(w, name, {f}, 1.0f);
    }
    tbSampleDebris::AddPieces(w, kSnowPath);
    return w.Build();
}

namespace {

constexpr uint16 kTypePlatform = 29, kTypeGhostWall = 297, kTypeLadder = 324, kTypeRoller = 138;
constexpr uint16 kTypeRoom = 117, kTypeWeighted = 127, kTypeValve = 100, kTypeTileBlock = 314, kTypeSnow = 140;
constexpr uint16 kRoomTile = 0x8001, kPatchTile = 0x8001;
/// A tile word's horizontal mirror bit.
constexpr uint16 kPatchMirrorX = 0x2000;
constexpr uint32 kRoomColor = 0xff708090u, kPatchColor = 0xff4080c0u;

/// A spawn point with a box of `w` x `h` units.
tbLevelWriter::SpawnPoint Sized(const char* name, uint16 type, float x, float y, float w, float h,
                                std::vector<tbLevelWriter::Property> keys) {
    tbLevelWriter::SpawnPoint p = tbSamplePoints::At(name, type, x, y, std::move(keys));
    p.param0 = w * 10.0f;
    p.param1 = h * 10.0f;
    return p;
}

std::vector<uint8> Path(const char* name, const std::vector<tbVector3>& points) {
    std::vector<tbSplineWriter::Segment> segments;
    for (size_t i = 1; i < points.size(); ++i) segments.push_back(tbSplineWriter::Line(points[i - 1], points[i]));
    return tbSplineWriter::Build(name, segments);
}

/// The moving room's box: a lift cage in the room's right part.
tbLevelWriter::Shape RoomFloor(float left, float floorY) {
    return tbSamplePoints::Box(left + 30.0f, left + 36.4f, floorY + 1.6f, floorY + 0.8f);
}

}  // namespace

void AddGymRoom(tbLevelWriter& level, float left, float floorY) {
    const float y = floorY + 4.0f;
    // The moving platform keeps half a tile off its path: the path runs at its centre's place.
    const tbVector3 shift(-0.8f, 0.8f, 0.0f);
    level.AddSpline(
        Path("travel_loop", {tbVector3(left + 4.0f, y, 0) + shift, tbVector3(left + 10.0f, y, 0) + shift,
                             tbVector3(left + 10.0f, y + 4.0f, 0) + shift, tbVector3(left + 4.0f, y, 0) + shift}));
    level.AddSpline(Path("travel_stop",
                         {tbVector3(left + 4.0f, y + 6.0f, 0) + shift, tbVector3(left + 10.0f, y + 6.0f, 0) + shift}));
    level.AddSpline(
        Path("travel_reverse", {tbVector3(left + 12.0f, y, 0) + shift, tbVector3(left + 12.0f, y + 5.0f, 0) + shift}));
    level.AddSpline(Path("travel_valve_path",
                         {tbVector3(left + 16.0f, y + 2.0f, 0) + shift, tbVector3(left + 22.0f, y + 2.0f, 0) + shift}));
    level.AddSpline(
        Path("travel_ladder", {tbVector3(left + 26.0f, floorY + 2.4f, 0), tbVector3(left + 26.0f, floorY + 8.0f, 0)}));
    const float w = kPlatformWidth * 0.1f, h = kPlatformHeight * 0.1f;
    level.AddSpawnPoint(
        Sized("travel_loop_platform", kTypePlatform, left + 4.0f, y, w, h, {{"PATH", "travel_loop"}, {"TIME", "6"}}));
    level.AddSpawnPoint(Sized("travel_stop_platform", kTypePlatform, left + 4.0f, y + 6.0f, w, h,
                              {{"PATH", "travel_stop"}, {"TIME", "4"}, {"TYPE", "STOP"}, {"SEQUENCE", "spikes"}}));
    level.AddSpawnPoint(Sized("travel_reverse_platform", kTypePlatform, left + 12.0f, y, w, h,
                              {{"PATH", "travel_reverse"}, {"TIME", "3"}, {"TYPE", "REVERSE"}, {"SEQUENCE", "ice"}}));
    level.AddSpawnPoint(Sized("travel_valve_platform", kTypePlatform, left + 16.0f, y + 2.0f, w, h,
                              {{"PATH", "travel_valve_path"}, {"TIME", "4"}, {"VALVE", kValveName}}));
    level.AddSpawnPoint(tbSamplePoints::At(kValveName, kTypeValve, left + 15.0f, floorY, {}));
    level.AddSpawnPoint(Sized("travel_ghost_wall", kTypeGhostWall, left + 24.0f, floorY + 2.4f, 3.2f, 4.8f, {}));
    level.AddSpawnPoint(Sized("travel_ladder", kTypeLadder, left + 26.0f, floorY + 2.4f, 1.6f, 4.8f,
                              {{"PATH", "travel_ladder"}, {"TIME", "4"}, {"TYPE", "STOP"}, {"WAIT_FOR_PLAYER", "1"}}));
    level.AddSpawnPoint(Sized("travel_roller", kTypeRoller, left + 20.0f, floorY + 0.8f, 6.4f, 1.6f, {}));
    // The moving room: its cage drawn on two layers and solid on its own collision layer.
    // Character bodies that the room carries (the character and bodies bits both set).
    level.AddCollisionLayer({kRoomCollision, 0x4, 0x3, {RoomFloor(left, floorY)}});
    level.AddSpawnPoint(Sized("travel_room", kTypeRoom, left + 33.2f, floorY + 4.0f, 6.4f, 6.4f,
                              {{"LAYER", kRoomLayer},
                               {"LAYER1", kRoomBackLayer},
                               {"COLLISION", kRoomCollision},
                               {"WAIT_TIME", "2"},
                               {"VEL_Y", "1.5"}}));
    level.AddSpawnPoint(Sized("travel_weighted", kTypeWeighted, left + 6.0f, floorY + 1.6f, 6.4f, 3.2f, {}));
    level.AddSpawnPoint(Sized("travel_tile_block", kTypeTileBlock, left + 2.4f + 1.6f, floorY + 8.8f, 4.8f, 3.2f,
                              {{"LAYER", kPatchLayer}}));
    // Spikes under one snow block; another over the stopping platform's path.
    level.AddCollisionLayer(
        {kSpikeCollision, 0x80, 0x2, {tbSamplePoints::Box(left + 36.8f, left + 38.4f, floorY + 0.8f, floorY)}});
    level.AddSpawnPoint(
        tbSamplePoints::At("travel_snow_spikes", kTypeSnow, left + 37.6f, floorY + 8.0f, {{"STAY_DOWN", "1"}}));
    level.AddSpawnPoint(tbSamplePoints::At("travel_snow_platform", kTypeSnow, left + 7.2f, y + 9.6f, {}));
}

void AddLayers(tbLayerWriter& layers, const tbSampleArena::Grid& grid, float left, float floorY) {
    const uint32 room = tbSampleArena::AddPlainTile(layers, grid.tilePixels, kRoomColor);
    const uint32 patch = tbSampleArena::AddPlainTile(layers, grid.tilePixels, kPatchColor);
    const uint32 uv = layers.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    layers.AddLayer(tbSampleArena::SolidLayer(grid, kRoomLayer, room, uv, {RoomFloor(left, floorY)}, kRoomTile));
    layers.AddLayer(
        tbSampleArena::SolidLayer(grid, kRoomBackLayer, room, uv,
                                  {tbSamplePoints::Box(left + 30.0f, left + 30.8f, floorY + 6.4f, floorY + 1.6f),
                                   tbSamplePoints::Box(left + 35.6f, left + 36.4f, floorY + 6.4f, floorY + 1.6f)},
                                  kRoomTile, 5.0f));
    // The tile block's patch: three by two tiles, one of them mirrored and one left empty.
    tbLayerWriter::Layer patchLayer = tbSampleArena::SolidLayer(
        grid, kPatchLayer, patch, uv, {tbSamplePoints::Box(left + 1.6f, left + 6.4f, floorY + 10.4f, floorY + 7.2f)},
        kPatchTile);
    std::vector<uint16*> cells;
    for (std::vector<uint16>& r : patchLayer.rooms) {
        for (uint16& cell : r) {
            if (cell) cells.push_back(&cell);
        }
    }
    if (cells.size() >= 2) {
        *cells.front() = uint16(kPatchTile + kPatchMirrorX);
        *cells.back() = 0;
    }
    layers.AddLayer(patchLayer);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    const std::string o = folder + "/";
    return tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(o + kPlatformPath, PlatformBundle(kPlatformColor), error) &&
           tbToolFiles::Write(o + kSepiaPlatformPath, PlatformBundle(kSepiaColor), error) &&
           tbToolFiles::Write(o + kGhostWallPath, GhostWallBundle(), error) &&
           tbToolFiles::Write(o + kLadderPath, LadderBundle(false), error) &&
           tbToolFiles::Write(o + kConveyorLadderPath, LadderBundle(true), error) &&
           tbToolFiles::Write(o + kRollerPath, RollerBundle(), error) &&
           tbToolFiles::Write(o + kWeightedPath, WeightedBundle(), error) &&
           tbToolFiles::Write(o + kValvePath, ValveBundle(), error) &&
           tbToolFiles::Write(o + kSnowPath, SnowBundle(), error);
}

}  // namespace tbSampleTravellers
