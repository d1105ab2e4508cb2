#include "tbSampleDreamSequence.h"

#include <vector>

#include "tbPakWriter.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleDreamSequence {

namespace {

// One screen: 25 x 15 tiles of 16 pixels, 10 pixels a unit; the fire's room is centred on the
// origin and the dream sky is the room above it.
constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels);
constexpr int32 kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW / 2;
constexpr int32 kTopPixels = -kRoomPixelsH / 2;
constexpr float kLeft = -20.0f, kSkyTop = 36.0f;

constexpr uint16 kTypePlayer = 1;
constexpr uint16 kTypeCampFire = 133;
constexpr uint16 kTypeVova = 287;
constexpr uint16 kModePermanent = 3;

/// The cloud ledge of the dream: its tile row in the fire's room and its columns.
constexpr uint32 kCloudRow = 9, kCloudFirstColumn = 4, kCloudColumns = 6;

constexpr uint16 kGroundTile = 0x8001;
constexpr uint16 kSkyTile = 0x8002;
constexpr uint32 kGroundColor = 0xff284830u;
constexpr uint32 kSkyColor = 0xff603050u;

using Property = tbLevelWriter::Property;

/// An object standing on the ground at (x, y) units, there for the whole level.
tbLevelWriter::SpawnPoint DreamPoint(const char* name, uint16 type, float x, float y,
                                     std::vector<Property> properties) {
    tbLevelWriter::SpawnPoint p = tbSamplePoints::At(name, type, x, y, std::move(properties));
    p.mode = kModePermanent;
    p.param0 = 1.0f;
    p.param1 = 1.0f;
    return p;
}

void AddDreamMarker(tbLevelWriter& w, const char* name, float x, float y) {
    w.AddMarker(tbSamplePoints::At(name, 0, x, y, {}, 0.0f));
}

bool WriteDreamPak(const std::string& folder, std::string* error) {
    const std::vector<uint8> layers = BuildLayers().Build(error);
    if (layers.empty()) return false;
    tbPakWriter pak;
    return pak.AddFile(kLevelPath, BuildLevel().Build(), false, error) &&
           pak.AddFile(kLayerPath, layers, false, error) && pak.WriteFile(folder + "/" + kPak, error);
}

}  // namespace

tbLevelWriter BuildLevel() {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, {{kLeftPixels, kTopPixels + kRoomPixelsH - 32, kRoomPixelsW, 32, 0, 0}}});
    // The dream's floor: a cloud ledge over the fire's left, gone once the heroes wake.
    w.AddCollisionLayer(
        {"collision_hard1",
         0x1,
         0x2,
         {{kLeftPixels + int32(kCloudFirstColumn * kTilePixels), kTopPixels + int32(kCloudRow * kTilePixels),
           int32(kCloudColumns * kTilePixels), int32(kTilePixels), 0, 0}}});
    // The fire's room, and the dream sky's above it.
    w.AddCollisionLayer({"rooms",
                         0,
                         0x4,
                         {{kLeftPixels, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0},
                          {kLeftPixels, kTopPixels - kRoomPixelsH, kRoomPixelsW, kRoomPixelsH, 0, 0}}});
    // The heroes enter at the fire: the scene seats them where the first one stands.
    w.AddSpawnPoint(DreamPoint("player", kTypePlayer, kFireX - 2.0f, kGroundY, {}));
    w.AddSpawnPoint(DreamPoint("campFire", kTypeCampFire, kFireX, kGroundY, {}));
    w.AddSpawnPoint(DreamPoint("vova", kTypeVova, kFireX - 6.0f, kGroundY, {{"CAMPFIRE", ""}}));
    AddDreamMarker(w, "marker_enter", kFireX - 2.0f, kGroundY);
    AddDreamMarker(w, "marker_respawn", kFireX - 2.0f, kGroundY);
    AddDreamMarker(w, "marker1", kFireX, kSkyY);
    AddDreamMarker(w, "marker_ul", -16.0f, 4.0f);
    AddDreamMarker(w, "marker_ur", 16.0f, 4.0f);
    AddDreamMarker(w, "marker_ll", -16.0f, kGroundY + 1.0f);
    AddDreamMarker(w, "marker_lr", 16.0f, kGroundY + 1.0f);
    return w;
}

tbLayerWriter BuildLayers() {
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    tbLayerWriter::Image sheet;
    sheet.width = kTilePixels * 2;
    sheet.height = kTilePixels;
    for (uint32 y = 0; y < kTilePixels; ++y) {
        for (uint32 x = 0; x < sheet.width; ++x) sheet.pixels.push_back(x < kTilePixels ? kGroundColor : kSkyColor);
    }
    const uint32 image = w.AddImage(sheet);
    const uint32 uvBase = w.AddUvs({0.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 1.0f, 1.0f});
    // Each layer covers the two rooms, the sky on top; `room` picks which of them it fills.
    const auto layer = [&](const char* name, uint16 tile, int32 room, auto inside) {
        tbLayerWriter::Layer l;
        l.name = name;
        l.batches = {{1, image, 0, 0, uvBase}};
        l.roomsAcross = 1;
        l.roomsDown = 2;
        l.originX = kLeft + 0.8f;
        l.originY = kSkyTop - 0.8f;
        std::vector<uint16> filled(kRoomW * kRoomH, 0);
        for (uint32 y = 0; y < kRoomH; ++y) {
            for (uint32 x = 0; x < kRoomW; ++x) {
                if (inside(x, y)) filled[y * kRoomW + x] = tile;
            }
        }
        const std::vector<uint16> empty(kRoomW * kRoomH, 0);
        l.rooms = {room == 0 ? filled : empty, room == 1 ? filled : empty};
        w.AddLayer(l);
    };
    layer("PF", kGroundTile, 1, [](uint32, uint32 y) { return y >= kRoomH - 2; });
    layer("BG", kSkyTile, 1, [](uint32 x, uint32 y) { return y == 2 && x % 6 == 0; });
    // The dream: the cloud ledge and stars over the sky room.
    layer("PF_DREAM", kSkyTile, 1, [](uint32 x, uint32 y) {
        return y == kCloudRow && x >= kCloudFirstColumn && x < kCloudFirstColumn + kCloudColumns;
    });
    layer("BG_DREAM", kSkyTile, 0, [](uint32 x, uint32 y) { return (x * 7 + y * 3) % 11 == 0; });
    return w;
}

bool Write(const std::string& folder, std::string* error) {
    // The fire pit's, the falling figure's, Vova's and the alchemist visitor's looks come with
    // their own writers.
    return tbToolFiles::MakeDirs(folder + "/levels/event", error) && WriteDreamPak(folder, error);
}

}  // namespace tbSampleDreamSequence
