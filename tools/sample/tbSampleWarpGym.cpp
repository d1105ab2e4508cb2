#include "tbSampleWarpGym.h"

#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"

namespace tbSampleWarpGym {

namespace {

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr f32 kLeft = -20.0f, kTop = 12.0f;
constexpr f32 kGround = -8.8f;
constexpr uint16 kModePermanent = 3;
constexpr uint16 kTypeFlipDoor = 92;
constexpr uint16 kTypeGhostRoom = 174;
constexpr uint16 kTypeCameraSwitch = 200;
constexpr uint16 kTypeBonusWarp = 366;
/// The door's step is this far right of and above its spawn position.
constexpr f32 kStepX = 2.24f, kStepY = 1.6f;
constexpr f32 kDoorAX = 3.0f, kDoorBX = 9.0f;

using Property = tbLevelWriter::Property;

tbLevelWriter::SpawnPoint Point(const char* name, uint16 type, f32 x, f32 y, std::vector<Property> properties) {
    tbLevelWriter::SpawnPoint p;
    p.name = name;
    p.x = x * 10.0f;
    p.y = -y * 10.0f;
    p.type = type;
    p.mode = kModePermanent;
    p.param0 = 1.0f;
    p.param1 = 1.0f;
    p.properties = std::move(properties);
    return p;
}

/// A marker at (x, y).
tbLevelWriter::SpawnPoint Marker(const char* name, f32 x, f32 y) {
    tbLevelWriter::SpawnPoint p;
    p.name = name;
    p.x = x * 10.0f;
    p.y = -y * 10.0f;
    return p;
}

/// Tiles of the ghost room's layers: three columns in two rows, from `column`.
tbLayerWriter::Layer GhostLayer(const char* name, uint32 image, uint32 uvBase, uint32 column) {
    tbLayerWriter::Layer layer;
    layer.name = name;
    layer.depth = 5.0f;
    layer.batches = {{1, image, 0, 0, uvBase}};
    layer.roomsAcross = 1;
    layer.roomsDown = 1;
    layer.originX = kLeft + 0.8f;
    layer.originY = kTop - 0.8f;
    std::vector<uint16> room(kRoomW * kRoomH, 0);
    for (uint32 y = 6; y <= 7; ++y) {
        for (uint32 x = column; x < column + 3; ++x) room[y * kRoomW + x] = 0x8001;
    }
    layer.rooms.push_back(room);
    return layer;
}

tbLayerWriter::Image Palette(uint32 colour) {
    tbLayerWriter::Image image;
    image.width = 2;
    image.height = 1;
    image.pixels = {0x00000000u, colour};
    return image;
}

}  // namespace

void AddObjects(tbLevelWriter& level) {
    level.AddSpawnPoint(Point("gym_warp", kTypeBonusWarp, -13.0f, 7.0f, {{"warpTo", "gym_warp_landing"}}));
    level.AddMarker(Marker("gym_warp_landing", 14.0f, kGround));
    level.AddSpawnPoint(Point("gym_door_a", kTypeFlipDoor, kDoorAX, kGround, {{"out", "gym_door_b_step"}}));
    level.AddSpawnPoint(Point("gym_door_b", kTypeFlipDoor, kDoorBX, kGround, {{"out", "gym_door_a_step"}}));
    level.AddMarker(Marker("gym_door_a_step", kDoorAX + kStepX, kGround + kStepY));
    level.AddMarker(Marker("gym_door_b_step", kDoorBX + kStepX, kGround + kStepY));
    level.AddSpawnPoint(
        Point("gym_ghost_room", kTypeGhostRoom, -16.0f, 0.0f,
              {{"INDEX", "0"}, {"LAYER", "PF_GHOST_A"}, {"LAYER1", "PF_GHOST_B"}, {"offset", "1"}, {"offset1", "-1"}}));
    level.AddSpawnPoint(Point("gym_camera_switch", kTypeCameraSwitch, kCameraSwitchX, kCameraSwitchY, {}));
}

void AddLayers(tbLayerWriter& layers) {
    const uint32 dark = layers.AddImage(Palette(kGhostDarkColor));
    const uint32 lit = layers.AddImage(Palette(kGhostLitColor));
    tbLayerWriter::Image tiles;
    tiles.width = kTilePixels;
    tiles.height = kTilePixels;
    tiles.pixels.assign(kTilePixels * kTilePixels, kGhostDarkColor);
    tiles.palettes[0] = int32(dark);
    tiles.palettes[1] = int32(lit);
    const uint32 image = layers.AddImage(tiles);
    const uint32 uvBase = layers.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    layers.AddLayer(GhostLayer("PF_GHOST_A", image, uvBase, 1));
    layers.AddLayer(GhostLayer("PF_GHOST_B", image, uvBase, 5));
}

}  // namespace tbSampleWarpGym
