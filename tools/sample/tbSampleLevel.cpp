#include "tbSampleLevel.h"

#include <sys/stat.h>

#include <cerrno>

#include <vector>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"

namespace {

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;  // one screen
constexpr uint32 kRoomsAcross = 3;

tbLevelWriter Level() {
    tbLevelWriter w;
    w.AddProperty("Music", "sample_theme");
    // Ground along the bottom two tile rows of every room, and one ledge.
    const int32 roomPixels = int32(kRoomW * kTilePixels);
    w.AddCollisionLayer({"ground", 0x1, 0x2, {{0, 208, roomPixels * int32(kRoomsAcross), 32, 0, 0}, {480, 144, 96, 16, 0, 0}}});
    std::vector<tbLevelWriter::Shape> rooms;
    for (uint32 r = 0; r < kRoomsAcross; ++r) rooms.push_back({int32(r) * roomPixels, 0, roomPixels, 240, 0, r + 1});
    w.AddCollisionLayer({"rooms", 0, 0x4, rooms});
    tbLevelWriter::SpawnPoint player;
    player.name = "player";
    player.x = 64.0f;
    player.y = 200.0f;
    player.type = 1;
    player.mode = 3;
    w.AddSpawnPoint(player);
    tbLevelWriter::SpawnPoint chest;
    chest.name = "chest";
    chest.x = 520.0f;
    chest.y = 136.0f;
    chest.type = 2;
    chest.mode = 1;
    chest.properties = {{"spawnExtentX", "1"}, {"spawnExtentY", "1"}};
    const uint16 chestIndex = w.AddSpawnPoint(chest);
    tbLevelWriter::SpawnPoint gem;
    gem.name = "gem";
    gem.x = 520.0f;
    gem.y = 120.0f;
    gem.type = 3;
    gem.mode = 9;
    gem.ownerLink = chestIndex;
    gem.properties = {{"CONTENTSSPAWNTYPE", "SINGLE"}};
    w.AddSpawnPoint(gem);
    tbLevelWriter::SpawnPoint entry;
    entry.name = "entry";
    entry.x = 32.0f;
    entry.y = 200.0f;
    w.AddMarker(entry);
    return w;
}

tbLayerWriter Layers() {
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    // A 32 x 16 sheet: a grass tile and a sky tile.
    tbLayerWriter::Image sheet;
    sheet.width = 32;
    sheet.height = 16;
    sheet.compress = true;
    for (uint32 y = 0; y < 16; ++y) {
        for (uint32 x = 0; x < 32; ++x) {
            const bool grass = x < 16;
            const uint32 top = grass && y < 3;
            sheet.pixels.push_back(grass ? (top ? 0xff30c040u : 0xff205080u) : 0xffe0b070u + ((x ^ y) & 1) * 0x101010u);
        }
    }
    const uint32 image = w.AddImage(sheet);
    const uint32 uvBase = w.AddUvs({0.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 1.0f, 1.0f});

    tbLayerWriter::Layer field;
    field.name = "PF_MAIN";
    field.batches = {{1, image, 0, 0, uvBase}};
    field.roomsAcross = kRoomsAcross;
    field.roomsDown = 1;
    field.originX = 0.8f;
    field.originY = -0.8f;
    for (uint32 r = 0; r < kRoomsAcross; ++r) {
        std::vector<uint16> room(kRoomW * kRoomH, 0);
        for (uint32 x = 0; x < kRoomW; ++x) {
            room[(kRoomH - 2) * kRoomW + x] = 0x8001;
            room[(kRoomH - 1) * kRoomW + x] = 0x8001;
        }
        field.rooms.push_back(room);
    }
    w.AddLayer(field);

    tbLayerWriter::Layer sky;
    sky.name = "BG_SKY";
    sky.depth = 60.0f;
    sky.parallaxX = 0.5f;
    sky.parallaxY = 0.5f;
    sky.batches = {{2, image, 0, 0, uvBase}};
    sky.roomsAcross = kRoomsAcross;
    sky.roomsDown = 1;
    sky.originX = 0.8f;
    sky.originY = -0.8f;
    for (uint32 r = 0; r < kRoomsAcross; ++r) sky.rooms.push_back(std::vector<uint16>(kRoomW * kRoomH, 0x8002));
    w.AddLayer(sky);
    return w;
}

bool MakeDir(const std::string& path, std::string* error) {
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        *error = "cannot create " + path;
        return false;
    }
    return true;
}

}  // namespace

namespace tbSampleLevel {

bool Write(const std::string& folder, std::string* error) {
    if (!MakeDir(folder + "/levels", error) || !MakeDir(folder + "/levels/sample", error)) return false;
    return Level().WriteFile(folder + "/" + kLevelPath, error) && Layers().WriteFile(folder + "/" + kLayerPath, error);
}

}  // namespace tbSampleLevel
