#include "tbSampleLevel.h"

#include <string>
#include <vector>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSampleLevelEvents.h"
#include "tbSampleBigGhost.h"
#include "tbSampleDevoveGym.h"
#include "tbSampleDevedidGym.h"
#include "tbSampleDreamSequence.h"
#include "tbSampleZovaGym.h"
#include "tbSampleEnemyGym.h"
#include "tbSampleLevelGym.h"
#include "tbSamplePickups.h"
#include "tbSampleRivalKnight.h"
#include "tbSampleMobilityGym.h"
#include "tbSampleSimpleGym.h"
#include "tbToolFiles.h"

namespace {

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;  // one screen
constexpr uint32 kRoomsAcross = 3;

tbLevelWriter Level() {
    tbLevelWriter w;
    w.AddProperty("Music", "sample_theme");
    // Ground along the bottom two tile rows of every room, and one ledge.
    const int32 roomPixels = int32(kRoomW * kTilePixels);
    w.AddCollisionLayer(
        {"ground", 0x1, 0x2, {{0, 208, roomPixels * int32(kRoomsAcross), 32, 0, 0}, {480, 144, 96, 16, 0, 0}}});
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

// --- The first stage and the versus arena ------------------------------------------------------

constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels);
constexpr int32 kRoomPixelsH = int32(kRoomH * kTilePixels);
/// Room 2's rise in pixels (10 pixels a unit).
constexpr int32 kRaisedRoomPixels = 17;

/// A grass and a sky tile, as the first sample level draws them.
uint32 AddTileSheet(tbLayerWriter& w) {
    tbLayerWriter::Image sheet;
    sheet.width = 32;
    sheet.height = 16;
    sheet.compress = true;
    for (uint32 y = 0; y < 16; ++y) {
        for (uint32 x = 0; x < 32; ++x) {
            const bool grass = x < 16;
            sheet.pixels.push_back(grass ? (y < 3 ? 0xff30c040u : 0xff205080u)
                                         : 0xffe0b070u + ((x ^ y) & 1) * 0x101010u);
        }
    }
    return w.AddImage(sheet);
}

/// A layer of `across` x `down` rooms whose origin tile is centred at the top-left room's
/// first tile; `tileOf(room, column, row)` gives each tile value.
template <typename TileFn>
tbLayerWriter::Layer GridLayer(const char* name, uint32 kind, uint32 image, uint32 uvBase, uint32 across, uint32 down,
                               f32 left, f32 top, TileFn tileOf) {
    tbLayerWriter::Layer layer;
    layer.name = name;
    layer.batches = {{kind, image, 0, 0, uvBase}};
    layer.roomsAcross = across;
    layer.roomsDown = down;
    layer.originX = left + 0.8f;
    layer.originY = top - 0.8f;
    for (uint32 r = 0; r < across * down; ++r) {
        std::vector<uint16> room(kRoomW * kRoomH, 0);
        for (uint32 y = 0; y < kRoomH; ++y) {
            for (uint32 x = 0; x < kRoomW; ++x) room[y * kRoomW + x] = tileOf(r, x, y);
        }
        layer.rooms.push_back(room);
    }
    return layer;
}

constexpr uint16 kGrassTile = 0x8001;
constexpr uint16 kSkyTile = 0x8002;
/// A cloud tile drawn with its transparent corners.
constexpr uint16 kCloudTile = 0x0001;
/// Clouds repeat every this many tiles, so the cloud layer scrolls by one period and wraps.
constexpr uint32 kCloudPeriodTiles = 10;
constexpr uint32 kCloudRoomsAcross = 5;
/// The auto-scroll rectangle's spawnExtentX gives half its width in units of 1.6, and its
/// full width is the distance after which the layer repeats.
constexpr const char* kCloudWrapExtent = "5";

/// A white puff on a transparent 16 x 16 tile.
tbLayerWriter::Image CloudImage() {
    tbLayerWriter::Image cloud;
    cloud.width = 16;
    cloud.height = 16;
    for (int32 y = 0; y < 16; ++y) {
        for (int32 x = 0; x < 16; ++x) {
            const int32 dx = 2 * x - 15, dy = 2 * y - 15;
            cloud.pixels.push_back(dx * dx + dy * dy <= 15 * 15 ? 0xfff8f8f8u : 0x00000000u);
        }
    }
    return cloud;
}

/// Two rows of clouds in every room, their columns counted across the whole layer.
uint16 CloudTileAt(uint32 room, uint32 x, uint32 y) {
    const uint32 column = (room % kCloudRoomsAcross) * kRoomW + x;
    const uint32 phase = column % kCloudPeriodTiles;
    const bool puff = (y == 3 && phase >= 2 && phase <= 4) || (y == 4 && phase >= 1 && phase <= 5) ||
                      (y == 9 && phase >= 6 && phase <= 7) || (y == 10 && phase >= 5 && phase <= 8);
    return puff ? kCloudTile : 0;
}

tbLevelWriter::SpawnPoint Point(const char* name, f32 x, f32 y, uint16 type, uint16 mode) {
    tbLevelWriter::SpawnPoint p;
    p.name = name;
    p.x = x;
    p.y = y;
    p.type = type;
    p.mode = mode;
    return p;
}

/// The first stage's treasures: chests that pay money, a merit medal or a decree (one holding a
/// numbered treasure), a loose numbered treasure and each campaign's coins, numbered by "ORDER".
void AddCollectables(tbLevelWriter& w, int32 x0, int32 y0) {
    tbLevelWriter::SpawnPoint money = Point("chest_money", f32(x0 + 200), f32(y0 + 200), 20, 1);
    money.properties = {{"MONEYDROP", "500"}};
    const uint16 moneyChest = w.AddSpawnPoint(money);
    tbLevelWriter::SpawnPoint inside = Point("treasure_chest", f32(x0 + 200), f32(y0 + 184), 137, 9);
    inside.ownerLink = moneyChest;
    inside.properties = {{"TYPE", "5"}, {"RIROZUDOID", "0"}, {"CONTENTSSPAWNTYPE", "SINGLE"}};
    w.AddSpawnPoint(inside);
    tbLevelWriter::SpawnPoint merit = Point("chest_merit", f32(x0 + kRoomPixelsW + 80), f32(y0 + 200), 20, 1);
    merit.properties = {{"MONEYDROP", "500"}, {"MERIT", "1"}};
    w.AddSpawnPoint(merit);
    tbLevelWriter::SpawnPoint decree = Point("chest_decree", f32(x0 + kRoomPixelsW + 300), f32(y0 + 200), 20, 1);
    decree.properties = {{"MONEYDROP", "250"}, {"LOOTDROP", "decreeHeal"}};
    w.AddSpawnPoint(decree);
    tbLevelWriter::SpawnPoint loose = Point("treasure_loose", f32(x0 + 240), f32(y0 + 120), 137, 1);
    loose.properties = {{"TYPE", "3"}, {"RIROZUDOID", "1"}};
    w.AddSpawnPoint(loose);
    // Each campaign sees only its own coins (the variant bits of campaigns 2 to 4).
    const struct {
        const char* name;
        uint16 type;
        uint8 variant;
    } coins[] = {{"coin_alchemist", 196, 0x8}, {"coin_reaper", 242, 0x10}, {"coin_king", 269, 0x20}};
    for (int32 i = 0; i < int32(TB_ARRAY_SIZE(coins)); ++i) {
        for (int32 order = 1; order <= 2; ++order) {
            tbLevelWriter::SpawnPoint coin =
                Point(coins[i].name, f32(x0 + 280 + 24 * order), f32(y0 + 176 - 24 * i), coins[i].type, 1);
            coin.flags = coins[i].variant;
            coin.properties = {{"ORDER", std::to_string(3 - order)}};
            w.AddSpawnPoint(coin);
        }
    }
}

/// Every stage room's ledge, in pixels from the room's top-left corner.
constexpr int32 kLedgeLeftPixels = 160, kLedgeTopPixels = 144, kLedgePixelsW = 96, kLedgePixelsH = 16;

/// Four rooms: 0 at the origin, 1 right of it, 2 right of 1 and 1.7 units higher, 3 above 0.
/// Each room's value word names its own collision layer (1 to 4); layer 0 is the ground.
tbLevelWriter StageLevel() {
    tbLevelWriter w;
    w.AddProperty("Music", tbSampleLevel::kStageMusic);
    w.AddProperty("MusicTheme", tbSampleLevel::kStagePlaylist);
    w.AddProperty("RirozudoGroup", "1");
    const int32 x0 = -kRoomPixelsW / 2, y0 = -kRoomPixelsH / 2;
    w.AddCollisionLayer({"ground", 0x1, 0x2, {{x0, y0 + kRoomPixelsH - 32, 3 * kRoomPixelsW, 32, 0, 0}}});
    struct Room {
        int32 x, y;
    };
    const Room rooms[] = {
        {x0, y0}, {x0 + kRoomPixelsW, y0}, {x0 + 2 * kRoomPixelsW, y0 - kRaisedRoomPixels}, {x0, y0 - kRoomPixelsH}};
    std::vector<tbLevelWriter::Shape> roomShapes;
    for (uint32 i = 0; i < 4; ++i) {
        const Room& r = rooms[i];
        // A ledge in every room, in the room's own collision layer.
        w.AddCollisionLayer({"room" + std::to_string(i) + "_collision",
                             0x1,
                             0x2,
                             {{r.x + kLedgeLeftPixels, r.y + kLedgeTopPixels, kLedgePixelsW, kLedgePixelsH, 0, 0}}});
        roomShapes.push_back({r.x, r.y, kRoomPixelsW, kRoomPixelsH, 0, i + 1});
    }
    // The rival knight's room ends the stage, right of room 2.
    roomShapes.push_back(tbSampleRivalKnight::AddPlainsBossRoom(w, x0 + 3 * kRoomPixelsW, y0, 5));
    w.AddCollisionLayer({"rooms", 0, 0x4, roomShapes});

    tbLevelWriter::SpawnPoint player = Point("player", f32(x0 + 64), f32(y0 + 200), 1, 3);
    player.properties = {{"PLAYERNUM", "0"}};
    w.AddSpawnPoint(player);
    // The clouds drift from the start of the level (mode 3: spawned at once, never culled).
    tbLevelWriter::SpawnPoint clouds = Point("clouds_scroll", f32(x0 + 200), f32(y0 + 40), 21, 3);
    clouds.properties = {
        {"LAYER", "BG_CLOUDS"}, {"XSPEED", "-4"}, {"spawnExtentX", kCloudWrapExtent}, {"spawnExtentY", "1"}};
    w.AddSpawnPoint(clouds);
    tbLevelWriter::SpawnPoint first = Point("torch_1", f32(x0 + 96), f32(y0 + 200), 25, 1);
    first.properties = {{"ORDER", "1"}, {"VALUE", "0"}};
    w.AddSpawnPoint(first);
    tbLevelWriter::SpawnPoint second = Point("torch_2", f32(x0 + kRoomPixelsW + 200), f32(y0 + 200), 25, 1);
    second.properties = {{"ORDER", "2"}, {"VALUE", "3"}};
    w.AddSpawnPoint(second);
    tbLevelWriter::SpawnPoint third =
        Point("torch_3", f32(x0 + 2 * kRoomPixelsW + 120), f32(y0 - kRaisedRoomPixels + 200), 25, 1);
    third.properties = {{"ORDER", "3"}, {"VALUE", "5"}, {"UNBREAKABLE", "TRUE"}};
    w.AddSpawnPoint(third);
    AddCollectables(w, x0, y0);
    // Gems of every kind along the first room's floor, with timed and sparkle-in ones.
    tbSamplePickups::AddGems(w, f32(x0 + 10) * 0.1f, -f32(y0 + kRoomPixelsH - 32) * 0.1f);
    tbSamplePickups::AddItemsAndBags(w, f32(x0 + kRoomPixelsW + 40) * 0.1f, -f32(y0 + kRoomPixelsH - 32) * 0.1f);
    // Room 1's wall gem is set in the near end of its ledge, level with it, and the holder
    // floats above the ledge: the floor under the ledge stays clear for a walk, and a jump
    // from it is capped by nothing but the ledge.
    const f32 ledgeLeft = f32(rooms[1].x + kLedgeLeftPixels) * 0.1f;
    const f32 ledgeMiddle = -f32(rooms[1].y + kLedgeTopPixels + kLedgePixelsH / 2) * 0.1f;
    tbSamplePickups::AddWallGemAndHolder(w, ledgeLeft + 0.8f, ledgeMiddle, ledgeLeft + 4.0f, ledgeMiddle + 3.2f);

    const char* const markers[] = {"alt_cam",        "interlude_start", "locket_start", "zova_bed",   "marker_enter",
                                   "marker_respawn", "catapult_0",      "catapult_1",   "catapult_c", "cardia_gone"};
    for (uint32 i = 0; i < TB_ARRAY_SIZE(markers); ++i) {
        w.AddMarker(Point(markers[i], f32(x0 + 48 + 32 * int32(i)), f32(y0 + 192), 0, 0));
    }
    return w;
}

tbLayerWriter StageLayers() {
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 image = AddTileSheet(w);
    const uint32 uvBase = w.AddUvs({0.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 1.0f, 1.0f});
    // Three rooms across and two down, the top row above rooms 0 to 2.
    const f32 left = -20.0f, top = 36.0f;
    w.AddLayer(GridLayer("PF_MAIN", 1, image, uvBase, 3, 2, left, top, [](uint32 room, uint32, uint32 y) -> uint16 {
        return (room >= 3 && y >= kRoomH - 2) ? kGrassTile : 0;
    }));
    tbLayerWriter::Layer sky = GridLayer("BG_SKY", 2, image, uvBase, 3, 2, left, top,
                                         [](uint32, uint32, uint32) -> uint16 { return kSkyTile; });
    sky.depth = 60.0f;
    w.AddLayer(sky);
    // One room more on each side than the sky, so the drifting clouds never show an edge.
    const uint32 cloudImage = w.AddImage(CloudImage());
    const uint32 cloudUvs = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    tbLayerWriter::Layer clouds =
        GridLayer("BG_CLOUDS", 1, cloudImage, cloudUvs, kCloudRoomsAcross, 2, left - 40.0f, top, &CloudTileAt);
    clouds.depth = 55.0f;
    w.AddLayer(clouds);
    tbLayerWriter::Layer water = GridLayer(
        "BGWATERFALL", 0, image, uvBase, 3, 2, left, top,
        [](uint32 room, uint32 x, uint32) -> uint16 { return (room == 5 && x >= kRoomW - 3) ? kSkyTile : 0; });
    water.depth = 30.0f;
    water.cycleSpeed = 1.0f;
    w.AddLayer(water);
    tbSampleRivalKnight::AddPlainsBossRoomLayer(w, -kRoomPixelsW / 2 + 3 * kRoomPixelsW, -kRoomPixelsH / 2);
    return w;
}

/// An archive holding one level file and its layer file.
bool WriteLevelPak(const std::string& folder, const char* pakName, const char* levelPath, const char* layerPath,
                   const tbLevelWriter& level, const tbLayerWriter& layers, std::string* error) {
    std::vector<uint8> layerBytes = layers.Build(error);
    if (layerBytes.empty()) return false;
    tbPakWriter pak;
    return pak.AddFile(levelPath, level.Build(), false, error) && pak.AddFile(layerPath, layerBytes, false, error) &&
           pak.WriteFile(folder + "/" + pakName, error);
}

}  // namespace

namespace tbSampleLevel {

bool WriteStages(const std::string& folder, std::string* error) {
    const tbLevelWriter stage = StageLevel();
    const tbLayerWriter stageLayers = StageLayers();
    return WriteLevelPak(folder, kStagePak, kStageLevelPath, kStageLayerPath, stage, stageLayers, error) &&
           WriteLevelPak(folder, kStageV2Pak, kStageV2LevelPath, kStageV2LayerPath, stage, stageLayers, error);
}

bool Write(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDir(folder + "/levels", error) || !tbToolFiles::MakeDir(folder + "/levels/sample", error))
        return false;
    return Level().WriteFile(folder + "/" + kLevelPath, error) &&
           Layers().WriteFile(folder + "/" + kLayerPath, error) && WriteStages(folder, error) &&
           tbSamplePickups::WriteBundles(folder, error) && tbSampleLevelGym::Write(folder, error) &&
           tbSampleSimpleGym::Write(folder, error) && tbSampleDevoveGym::Write(folder, error) &&
           tbSampleBigGhost::Write(folder, error) && tbSampleEnemyGym::Write(folder, error) &&
           tbSampleMobilityGym::Write(folder, error) && tbSampleLevelEvents::Write(folder, error) &&
           tbSampleZovaGym::Write(folder, error) && tbSampleDevedidGym::Write(folder, error) &&
           tbSampleDreamSequence::Write(folder, error);
}

}  // namespace tbSampleLevel
