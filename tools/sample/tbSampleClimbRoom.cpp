#include "tbSampleClimbRoom.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSamplePoints.h"
#include "tbSampleTileLayers.h"
#include "tbToolFiles.h"

namespace tbSampleClimbRoom {

namespace {

using Writer = tbAnbBundleWriter;

constexpr uint16 kTypeHost = 292, kTypePlatform = 29, kTypeGem = 11;
constexpr uint32 kHostColor = 0xff2060d0u;
constexpr uint32 kHostCheerColor = 0xff40a0f0u;
constexpr uint32 kRopeColor = 0xff306090u;
constexpr uint32 kTowerColor = 0xff606060u;
constexpr uint32 kIconColor = 0xff20c0e0u;
constexpr uint32 kBoltColor = 0xff40ffffu;
constexpr uint32 kBoltFlashColor = 0xffc0ffffu;
constexpr uint32 kLedgeColor = 0xff8a7a5au;
/// The templates lie this far below the gym, out of every room.
constexpr float kTemplateDepth = 400.0f;
/// A template is as tall as the host spaces his sections, so that one's top ledge is a jump
/// from the next one's bottom ledge wherever the view stood when the next was stamped.
constexpr float kTemplateHeight = 46.4f;
/// The ledges of a section climb this much from one to the next: well inside a jump.
constexpr float kStepHeight = 4.0f;
/// A template's ledges stand this far above the bottom of the area the host cuts out, the first
/// one lowest; the top one is the twelfth, 44 units higher, so that the next section's first
/// ledge, stamped 44 to 47.4 units above this section's, is never more than a short hop above it.
constexpr float kFirstLedge = 2.4f;
constexpr int kLedgesPerSection = 12;
/// The host cuts a template out along the tile grid, truncated toward zero, from this far left
/// of and below its bottom corner.
constexpr float kGrid = 1.6f, kCutLeft = 0.53333336f, kCutBelow = 1.6f;
/// The host stamps a mirrored section from the view's right edge, 3.2 units further in: about
/// this middle, 40 units across, a section and its mirror image share their middle, so the
/// zig-zag goes on from one section to the next whichever way either is turned.
constexpr float kCourseMiddle = (kRoomWidth + 3.2f) * 0.5f;
constexpr float kPlatformW = 6.4f, kPlatformH = 1.6f;
constexpr int32 kLedgeHeightPx = 16;

/// The ledge of each difficulty level: its sequence in the ledge bundle, its width in pixels and
/// how far either side of the shaft's middle the zig-zag sets it. Harder levels leave a wider
/// gap between the edges of two ledges (0.8, 2.4, 3.2 and 4.0 units), every one of them a
/// running jump.
struct LedgeRow {
    const char* sequence;
    int32 widthPx;
    float spread;
};
constexpr LedgeRow kLedges[] = {
    {"Default", 64, 3.6f}, {"narrow", 56, 4.0f}, {"narrower", 48, 4.0f}, {"narrowest", 32, 3.6f}};
/// The shaft's foot: the ledges that lead from where the lift leaves the heroes up to the first
/// section, which the host stamps above the view as the lift sets off. Heights over the top of
/// the lifted platforms, offsets from the course's middle.
struct FootLedge {
    float above, x;
};
constexpr FootLedge kFootLedges[] = {{4.0f, 5.6f}, {8.0f, -3.2f}};
/// The lift stops with its top this far above the room's floor (the loop bottom, truncated to
/// the tile grid, plus the rise the host gives it).
constexpr float kLiftTopAboveFloor = 8.8f;

int32 Solid(Writer& w, int32 width, int32 height, uint32 colour) {
    return w.AddFrame(Writer::SolidPicture(width, height, colour), -0.5f * f32(width), -f32(height));
}

void Loop(Writer& w, const char* name, const std::vector<int32>& frames, f32 seconds) {
    const int32 sequence = w.AddSequence(name);
    for (int32 frame : frames) w.AddSequenceFrame(sequence, frame, seconds);
}

std::vector<uint8> HostBundle() {
    Writer w;
    const int32 stand = Solid(w, 16, 24, kHostColor);
    const int32 cheer = Solid(w, 16, 28, kHostCheerColor);
    Loop(w, "idle", {stand}, 1.0f);
    Loop(w, "walk", {stand, cheer}, 0.2f);
    Loop(w, "celebrate", {cheer, stand}, 0.2f);
    Loop(w, "partyBall", {cheer, stand, cheer}, 0.3f);
    // The lantern bursts on its last frame: the sound, the throw and where the confetti leaves.
    const int32 burst = Solid(w, 16, 28, kHostCheerColor);
    w.AddFrameNode(burst, Writer::Node::Bool("lantern_burst_sound", true));
    w.AddFrameNode(burst, Writer::Node::Bool("lantern_burst", true));
    w.AddFrameNode(burst, Writer::Node::Point("lantern_pos", 0.0f, -30.0f));
    Loop(w, "lanternBurst", {stand, burst}, 0.3f);
    Loop(w, "rope", {Solid(w, 2, 16, kRopeColor)}, 1.0f);
    return w.Build();
}

std::vector<uint8> HudBundle() {
    Writer w;
    Loop(w, "tower", {Solid(w, 12, 180, kTowerColor)}, 1.0f);
    Loop(w, "zavodoTop", {Solid(w, 8, 8, kHostColor)}, 1.0f);
    Loop(w, "zavodoBottom", {Solid(w, 8, 8, kHostColor)}, 1.0f);
    Loop(w, "zavodoRope", {Solid(w, 2, 5, kRopeColor)}, 1.0f);
    Loop(w, "idle", {Solid(w, 8, 8, kIconColor)}, 1.0f);
    return w.Build();
}

/// The course's ledges: one a difficulty, each a one-way body (heroes jump up through it and
/// stand on it) centred on its place.
std::vector<uint8> LedgeBundle() {
    Writer w;
    for (const LedgeRow& row : kLedges) {
        const int32 frame = w.AddFrame(Writer::SolidPicture(row.widthPx, kLedgeHeightPx, kLedgeColor),
                                       -0.5f * f32(row.widthPx), -0.5f * f32(kLedgeHeightPx));
        w.AddFrameNode(frame, Writer::Node::Rect("world_collision", 0.0f, 0.0f, 0.5f * f32(row.widthPx),
                                                 0.5f * f32(kLedgeHeightPx)));
        w.AddFrameNode(frame, Writer::Node::Bool("SOFT", true));
        Loop(w, row.sequence, {frame}, 1.0f);
    }
    return w.Build();
}

std::vector<uint8> BoltBundle() {
    Writer w;
    Loop(w, "lightningBolt", {Solid(w, 16, 6, kBoltColor), Solid(w, 16, 8, kBoltFlashColor)}, 0.1f);
    return w.Build();
}

float GridTowardZero(float value) { return std::trunc(value / kGrid) * kGrid; }

tbLevelWriter::SpawnPoint Marker(const std::string& name, float x, float y,
                                 std::vector<tbLevelWriter::Property> keys = {}) {
    tbLevelWriter::SpawnPoint m;
    m.name = name;
    m.x = float(tbSamplePoints::Px(x));
    m.y = float(-tbSamplePoints::Px(y));
    m.properties = std::move(keys);
    return m;
}

tbLevelWriter::SpawnPoint Platform(const std::string& name, float x, float y) {
    tbLevelWriter::SpawnPoint p = tbSamplePoints::At(name, kTypePlatform, x, y, {});
    p.param0 = kPlatformW * 10.0f;
    p.param1 = kPlatformH * 10.0f;
    return p;
}

/// A ledge takes its size from its sequence's body rectangle.
tbLevelWriter::SpawnPoint Ledge(const std::string& name, float x, float y, const LedgeRow& row) {
    return tbSamplePoints::At(name, kTypePlatform, x, y, {{"ANIM", kLedgePath}, {"SEQUENCE", row.sequence}});
}

/// One section template: a zig-zag of ledges up its height, a gem over every other one. The
/// goal climbs the easiest ledges with a gem over each.
void AddTemplate(tbLevelWriter& level, int index, float left, float bottom) {
    const bool goal = index == kTemplateCount - 1;
    std::vector<tbLevelWriter::Property> keys;
    if (!goal) keys.push_back({"LEVEL", std::to_string(index % 4)});
    if (index % 3 == 1) keys.push_back({"MIRROR", "TRUE"});
    if (index == kDisabledTemplate) keys.push_back({"DISABLE", "TRUE"});
    const std::string prefix = "climb_" + std::to_string(index);
    level.AddMarker(Marker(prefix + "_0", left, bottom, keys));
    level.AddMarker(Marker(prefix + "_1", left + kRoomWidth - 3.2f, bottom + kTemplateHeight));
    const LedgeRow& row = kLedges[goal ? 0 : index % 4];
    const float cutLeft = GridTowardZero(left - kCutLeft), cutBottom = GridTowardZero(bottom - kCutBelow);
    for (int step = 0; step < kLedgesPerSection; ++step) {
        const float x = cutLeft + kCourseMiddle + ((step % 2) ? row.spread : -row.spread);
        const float y = cutBottom + kFirstLedge + kStepHeight * float(step);
        const std::string name = prefix + "_platform_" + std::to_string(step);
        level.AddSpawnPoint(Ledge(name, x, y, row));
        if (step % 2 == 0 || goal)
            level.AddSpawnPoint(tbSamplePoints::At(prefix + "_gem_" + std::to_string(step), kTypeGem, x, y + 2.4f, {}));
    }
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/NPCs", error) && tbToolFiles::MakeDir(folder + "/HUD", error) &&
           tbToolFiles::MakeDir(folder + "/enemies", error) &&
           tbToolFiles::Write(folder + "/" + kHostPath, HostBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kHudPath, HudBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kBoltPath, BoltBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kLedgePath, LedgeBundle(), error);
}

void AddGymRoom(tbLevelWriter& level, float left, float floorY) {
    level.AddSpawnPoint(tbSamplePoints::At(
        kHostName, kTypeHost, left + 30.0f, floorY,
        {{"animResource", kHostPath}, {"animSequence", "idle"}, {"npcName", kHostName}, {"dialog", "minigame_01"}}));
    level.AddMarker(Marker("climb_loop_bottom", left + kRoomWidth * 0.5f, floorY));
    level.AddMarker(Marker("climb_loop_top", left + kRoomWidth * 0.5f, floorY + kLoopHeight));
    level.AddMarker(Marker("climb_start", left + 20.0f, floorY));
    // Standing platforms draw the room's floor over the gym's ground, their tops flush with it: a
    // platform stands half its height above its point, and a point is stored lifted. A top above
    // the ground would stand a hero set down from above higher than one who walked in, out of
    // the host's reach.
    for (int i = 0; i * kPlatformW < kRoomWidth; ++i) {
        level.AddSpawnPoint(Platform("climb_floor_" + std::to_string(i), left + kPlatformW * (float(i) + 0.5f),
                                     floorY - kPlatformH - tbSamplePoints::kPointLift));
    }
    // As with the floor, a ledge's top stands its height and a point's lift above its place.
    const float liftTop = floorY + kLiftTopAboveFloor;
    for (size_t i = 0; i < std::size(kFootLedges); ++i) {
        const FootLedge& foot = kFootLedges[i];
        level.AddSpawnPoint(Ledge("climb_foot_" + std::to_string(i), left + kCourseMiddle + foot.x,
                                  liftTop + foot.above - kPlatformH - tbSamplePoints::kPointLift, kLedges[0]));
    }
    for (int i = 0; i < kTemplateCount; ++i)
        AddTemplate(level, i, left + float(i) * (kRoomWidth + 8.0f), floorY - kTemplateDepth);
}

/// The shaft's upper background: the room's upper half and, stacked above the room, every row
/// the climb's view passes before the shaft wraps it back down, so that the heroes climb past
/// the tower's stone rather than the gym's distant sky.
void AddShaftBackground(tbLayerWriter& layers, const tbSampleTileLayers::Sheet& sheet, unsigned roomW, unsigned roomH,
                        float left, float top) {
    const float roomHeight = kGrid * float(roomH);
    const unsigned above = unsigned(std::ceil(kLoopHeight / roomHeight));
    tbLayerWriter::Layer layer;
    layer.name = "game_bg_0_top";
    layer.depth = 20.0f;
    layer.batches = {{1, sheet.image, 0, 0, sheet.uvBase}};
    layer.roomsAcross = 1;
    layer.roomsDown = above + 1;
    layer.originX = left + 0.8f;
    layer.originY = top + roomHeight * float(above) - 0.8f;
    for (unsigned room = 0; room <= above; ++room) {
        std::vector<uint16> cells(size_t(roomW) * roomH, 0);
        for (unsigned y = 0; y < roomH; ++y) {
            for (unsigned x = 0; x < roomW; ++x) {
                if (x > 0 && (room < above || y < roomH / 2)) cells[size_t(y) * roomW + x] = uint16(0x8000u | 3u);
            }
        }
        layer.rooms.push_back(cells);
    }
    layers.AddLayer(layer);
}

void AddLayers(tbLayerWriter& layers, unsigned roomW, unsigned roomH, float left, float top) {
    // One flat colour a tile: door, wall, upper and lower background, emotion marks.
    const uint32 colours[] = {0xff30486cu, 0xff5c5c64u, 0xff402818u, 0xff281810u, 0xff38d8f8u};
    const tbSampleTileLayers::Sheet sheet =
        tbSampleTileLayers::AddColourSheet(layers, {std::begin(colours), std::end(colours)});
    const unsigned floorRow = roomH - 2;
    const auto add = [&](const char* name, float depth, uint16 tile,
                         const std::function<bool(unsigned, unsigned)>& inside) {
        tbSampleTileLayers::AddMaskLayer(layers, sheet, name, depth, tile, roomW, roomH, left, top, inside);
    };
    // The door fills the room's right edge over four tiles: sunk by 6.4 it leaves the way open.
    add("PF_GAME_DOOR", 0.5f, 1,
        [&](unsigned x, unsigned y) { return x == roomW - 1 && y >= floorRow - 4 && y < floorRow; });
    add("PF", 0.0f, 2, [&](unsigned x, unsigned y) { return x == 0 && y < floorRow; });
    AddShaftBackground(layers, sheet, roomW, roomH, left, top);
    add("game_bg_0_bottom", 20.0f, 4, [&](unsigned x, unsigned y) { return x > 0 && y >= roomH / 2 && y < floorRow; });
    // Under the floor the wall's stone fills the room down to its bottom, which lies lower than
    // the other rooms' so that the camera can follow a hero on the floor.
    const unsigned footRows = 1 + unsigned(kRoomDepthBelowGym / kGrid + 0.5f);
    tbSampleTileLayers::AddMaskLayer(layers, sheet, "climb_foundation", 0.0f, 2, roomW, roomH, left,
                                     top - kGrid * float(floorRow + 1),
                                     [=](unsigned, unsigned y) { return y < footRows; });
    static const char* const kEmoLayers[] = {"EMO1", "EMO2", "EMO3", "EMO4", "EMO5", "EMO6"};
    for (unsigned i = 0; i < 6; ++i) {
        const unsigned column = 3 + 3 * i;
        add(kEmoLayers[i], 1.0f, 5, [=](unsigned x, unsigned y) { return x == column && y == 2 + (i % 2); });
    }
}

}  // namespace tbSampleClimbRoom
