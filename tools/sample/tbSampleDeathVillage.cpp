#include "tbSampleDeathVillage.h"

#include <vector>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"
#include "tbSplineWriter.h"
#include "tbSampleTownsfolk.h"

namespace tbSampleDeathVillage {
namespace {

using Shape = tbLevelWriter::Shape;
using tbSamplePoints::Box;

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr uint32 kRoomsAcross = 2, kRoomsDown = 2;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels), kRoomPixelsH = int32(kRoomH * kTilePixels);
/// The grid's top-left corner: the street's left edge, the loft's top.
constexpr float kLeft = -20.0f, kTop = 36.0f;
constexpr float kStreetTop = 12.0f, kRight = 60.0f, kGhostRoomLeft = 20.0f;
constexpr int32 kLeftPixels = -200, kTopPixels = -360;
constexpr uint16 kTile = 0x8001;
constexpr uint16 kTypePlayer = 1, kTypeNpc = 90, kTypeBigGhost = 176, kTypeOrbChain = 401;
/// Writer colours (red lowest): the walls dark and, after the defeat, lit; the night sky, the
/// doors and the ladder.
constexpr unsigned kWallColor = 0xff403850u, kLitWallColor = 0xff8078a0u, kSkyColor = 0xff201828u;
constexpr unsigned kDoorColor = 0xff6a5a8au, kLadderColor = 0xff80603au;
constexpr float kSkyDepth = 20.0f;
constexpr const char* kOrbPathName = "ghostRoomOrbPath";

/// The street's left wall and ceiling, the doorway's wall, the floor under street and ghost
/// room, the ghost room's ceiling on both sides of the shaft, the right wall up through the
/// loft, and the loft's left wall and roof.
std::vector<Shape> Solids() {
    return {Box(kLeft, kRight, kFloorTop, kFloorTop - 2.4f),
            Box(kLeft, kLeft + 1.6f, kStreetTop, kFloorTop),
            Box(kLeft, kDoorwayLeft, kStreetTop, kStreetTop - 1.6f),
            Box(kDoorwayLeft, kDoorwayRight, kStreetTop, kDoorwayTop),
            Box(kDoorwayRight, kShaftLeft, kCeilingTop, kCeilingBottom),
            Box(kShaftRight, kRight, kCeilingTop, kCeilingBottom),
            Box(kRight - 1.6f, kRight, kTop, kFloorTop),
            Box(kGhostRoomLeft, kGhostRoomLeft + 1.6f, kTop, kCeilingBottom),
            Box(kGhostRoomLeft, kRight, kTop, kTop - 1.6f)};
}

/// The doors that seal the ghost room: over the doorway and over the shaft.
std::vector<Shape> GhostDoors() {
    return {Box(kDoorwayLeft, kDoorwayRight, kDoorwayTop, kFloorTop),
            Box(kShaftLeft, kShaftRight, kCeilingTop, kCeilingBottom)};
}

Shape Ladder() { return Box(kLadderX - 0.5f, kLadderX + 0.5f, kLadderTop, kFloorTop); }

/// The sliding door waits above the doorway; sliding 8 down closes it.
Shape SlidingDoor() { return Box(kDoorwayLeft, kDoorwayRight, kDoorwayTop + 8.0f, kFloorTop + 8.0f); }

/// Rooms row by row: the loft row's left cell lies outside the level and holds no room.
Shape RoomRect(uint32 column, uint32 row) {
    return {kLeftPixels + int32(column) * kRoomPixelsW,
            kTopPixels + int32(row) * kRoomPixelsH,
            kRoomPixelsW,
            kRoomPixelsH,
            0,
            0};
}

bool Inside(const std::vector<Shape>& solids, int32 x, int32 y) {
    for (const Shape& s : solids) {
        if (x >= s.x && x < s.x + s.width && y >= s.y && y < s.y + s.height) return true;
    }
    return false;
}

/// A layer over the 2 x 2 grid whose tile fills every cell with its centre inside `solids`.
tbLayerWriter::Layer GridLayer(const char* name, uint32 image, uint32 uv, const std::vector<Shape>& solids,
                               f32 depth = 0.0f) {
    tbLayerWriter::Layer l;
    l.name = name;
    l.depth = depth;
    l.batches = {{1, image, 0, 0, uv}};
    l.roomsAcross = kRoomsAcross;
    l.roomsDown = kRoomsDown;
    l.originX = kLeft + 0.8f;
    l.originY = kTop - 0.8f;
    for (uint32 row = 0; row < kRoomsDown; ++row) {
        for (uint32 column = 0; column < kRoomsAcross; ++column) {
            std::vector<uint16> room(kRoomW * kRoomH, 0);
            const Shape cell = RoomRect(column, row);
            for (uint32 y = 0; y < kRoomH && !solids.empty(); ++y) {
                for (uint32 x = 0; x < kRoomW; ++x) {
                    const int32 cx = cell.x + int32(x * kTilePixels + kTilePixels / 2);
                    const int32 cy = cell.y + int32(y * kTilePixels + kTilePixels / 2);
                    if (Inside(solids, cx, cy)) room[y * kRoomW + x] = kTile;
                }
            }
            l.rooms.push_back(room);
        }
    }
    return l;
}

tbLayerWriter Layers() {
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 wall = tbSampleArena::AddIndexedTile(w, kTilePixels, kWallColor, kLitWallColor);
    const uint32 sky = tbSampleArena::AddIndexedTile(w, kTilePixels, kSkyColor);
    const uint32 door = tbSampleArena::AddPlainTile(w, kTilePixels, kDoorColor);
    const uint32 ladder = tbSampleArena::AddPlainTile(w, kTilePixels, kLadderColor);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const std::vector<Shape> everywhere = {Box(kLeft, kRight, kTop, -kStreetTop)};
    w.AddLayer(GridLayer("BG", sky, uv, everywhere, kSkyDepth));
    w.AddLayer(GridLayer("PF", wall, uv, Solids()));
    // The rest of the palette-swapped family draws nothing of its own here; its tile has the
    // swap all the same.
    for (const char* name : {"PF_BG", "PF_ROOM_6", "PF_BG_6", "PF_ROOM_5", "PF_BG_5", "PF_ROOM_4", "PF_BG_4"}) {
        w.AddLayer(GridLayer(name, wall, uv, {}));
    }
    w.AddLayer(GridLayer("ghostDoors", door, uv, GhostDoors(), tbSampleArena::kBehindHeroDepth));
    w.AddLayer(GridLayer("LADDER", ladder, uv, {Ladder()}, tbSampleArena::kBehindHeroDepth));
    w.AddLayer(GridLayer("PF_DOOR3", door, uv, {SlidingDoor()}));
    return w;
}

tbLevelWriter Level() {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, Solids()});
    w.AddCollisionLayer({"rooms", 0, 0x4, {RoomRect(0, 1), RoomRect(1, 1), RoomRect(1, 0)}});
    w.AddCollisionLayer({"ladder", kLadderCategory, 0x2, {Ladder()}});
    w.AddSpline(
        tbSplineWriter::Build(kOrbPathName, {tbSplineWriter::Line(tbVector3(kGhostX - 8.0f, kCeilingBottom, 0.0f),
                                                                  tbVector3(kGhostX + 8.0f, kCeilingBottom, 0.0f))}));
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("player", kTypePlayer, kStartX, kFloorTop, {}, tbSamplePoints::kPlayerPointLift)));
    w.AddMarker(tbSampleArena::Permanent(tbSamplePoints::At("player_start", 0, kPlayerStartX, kFloorTop, {})));
    // The ghost room's own: they come with the room.
    w.AddSpawnPoint(tbSamplePoints::At("ghostRoomNpc", kTypeNpc, kNpcX, kFloorTop,
                                       {{"animResource", tbSampleTownsfolk::kPath}, {"animSequence", "idle"}}));
    w.AddSpawnPoint(tbSamplePoints::At("bigGhost", kTypeBigGhost, kGhostX, kGhostY, {}));
    const struct {
        const char* name;
        float x, y;
        std::vector<tbLevelWriter::Property> keys;
    } orbs[kOrbChains] = {
        {"orbSwing",
         kGhostX - 8.0f,
         kCeilingBottom - 6.4f,
         {{"HEIGHT", "3"}, {"BOSS", ""}, {"PATH", kOrbPathName}, {"TIME", "3"}}},
        {"orbStill", kGhostX + 12.0f, kCeilingBottom - 3.2f, {{"HEIGHT", "1"}}},
    };
    for (const auto& orb : orbs) {
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(orb.name, kTypeOrbChain, orb.x, orb.y, orb.keys, 0.0f);
        point.param0 = 1.0f;
        point.param1 = 1.0f;
        w.AddSpawnPoint(point);
    }
    return w;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    const std::vector<uint8> layers = Layers().Build(error);
    if (layers.empty()) return false;
    const std::vector<uint8> level = Level().Build();
    tbPakWriter pak, v2;
    return pak.AddFile(kLevelPath, level, false, error) && pak.AddFile(kLayerPath, layers, false, error) &&
           pak.WriteFile(folder + "/" + kPak, error) && v2.AddFile(kV2LevelPath, level, false, error) &&
           v2.AddFile(kV2LayerPath, layers, false, error) && v2.WriteFile(folder + "/" + kV2Pak, error);
}

}  // namespace tbSampleDeathVillage
