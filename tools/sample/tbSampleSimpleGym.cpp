#include "tbSampleSimpleGym.h"

#include <functional>
#include <iterator>
#include <vector>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleSimpleGym {

const char* const kLayerNames[kLayerCount] = {
    "PF_MAIN",      "BG_SKY",       "BG_HILLS",     "BG_CLOUDS",    "BG",           "BGSpaceRain1",
    "BGSpaceRain2", "BGSpaceRain3", "BGSpaceRain4", "BGSpaceRain5", "BGSpaceRain6", "BG_CYCLE",
    "bossBG1",      "bossBG2",      "bossBG3",      "bossBG4",      "bossBG5"};

namespace {

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels);
constexpr int32 kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW / 2;
constexpr int32 kTopPixels = -kRoomPixelsH / 2;
constexpr float kLeft = -20.0f, kTop = 12.0f;

constexpr uint16 kNoTile = 0;
constexpr uint16 kGround = 0x8001;
constexpr uint16 kSky = kGround + 1;
constexpr uint16 kHill = kGround + 2;
constexpr uint16 kCloud = kGround + 3;
constexpr uint16 kRain = kGround + 4;
constexpr uint32 kSheetTiles = 5;
constexpr unsigned kSheetColours[kSheetTiles] = {kGroundColor, kSkyColor, kHillColor, kCloudColor, kRainColor};
constexpr uint16 kWeatherSkyTile = 0x8001;
constexpr uint32 kRooms = 4;
constexpr uint32 kStormRoom = 0, kCloudRoom = 1, kRainRoom = 2, kLightRoom = 3;
/// A palette-indexed pixel: its red is the palette column it shows.
constexpr unsigned kIndexedFirstCycleColumn = 0xff000020u;  // column 1 of 8
constexpr unsigned kIndexedColumnZero = 0xff000001u;

constexpr uint16 kTypePlayer = 1;
constexpr uint16 kTypeLightningArea = 126;
constexpr uint16 kTypeStone = 134;
constexpr uint16 kTypeRainWeather = 316;
constexpr uint16 kTypeShakeBorder = 192;
constexpr uint16 kTypePaletteLight = 216;
constexpr uint16 kModePermanent = 3;
constexpr uint16 kModeOnceInRoom = 2;  // spawned when its room is entered, never again

/// A layer over the three rooms side by side; tileOf(room, x, y) gives each tile.
tbLayerWriter::Layer GridLayer(Layer index, uint32 image, uint32 uvBase, f32 depth, f32 parallax,
                               const std::function<uint16(uint32, uint32, uint32)>& tileOf) {
    tbLayerWriter::Layer layer;
    layer.name = kLayerNames[index];
    layer.batches = {{1, image, 0, 0, uvBase}};
    layer.roomsAcross = kRooms;
    layer.roomsDown = 1;
    layer.originX = kLeft + 0.8f;
    layer.originY = kTop - 0.8f;
    layer.depth = depth;
    layer.parallaxX = layer.parallaxY = parallax;
    for (uint32 r = 0; r < kRooms; ++r) {
        std::vector<uint16> room(kRoomW * kRoomH, 0);
        for (uint32 y = 0; y < kRoomH; ++y) {
            for (uint32 x = 0; x < kRoomW; ++x) room[y * kRoomW + x] = tileOf(r, x, y);
        }
        layer.rooms.push_back(room);
    }
    return layer;
}

tbLayerWriter::Image SolidImage(unsigned colour, uint32 w, uint32 h) {
    tbLayerWriter::Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(w * h, colour);
    return image;
}

tbLayerWriter Layers() {
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    tbLayerWriter::Image sheet;
    sheet.width = kTilePixels * kSheetTiles;
    sheet.height = kTilePixels;
    sheet.compress = true;
    for (uint32 y = 0; y < kTilePixels; ++y) {
        for (uint32 x = 0; x < sheet.width; ++x) sheet.pixels.push_back(kSheetColours[x / kTilePixels]);
    }
    const uint32 image = w.AddImage(sheet);
    std::vector<f32> uvs;
    for (uint32 t = 0; t < kSheetTiles; ++t)
        uvs.insert(uvs.end(), {f32(t) / kSheetTiles, 0.0f, f32(t + 1) / kSheetTiles, 1.0f});
    const uint32 uvBase = w.AddUvs(uvs);
    // The sky of the weather rooms: one palette-indexed tile whose swaps 1-7 darken it.
    tbLayerWriter::Image skyTile = SolidImage(kWeatherSkyColors[0], kTilePixels, kTilePixels);
    skyTile.compress = true;
    for (uint32 s = 0; s < 8; ++s) skyTile.palettes[s] = int32(w.AddImage(SolidImage(kWeatherSkyColors[s], 4, 1)));
    const uint32 skyImage = w.AddImage(skyTile);
    const uint32 skyUv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});

    w.AddLayer(GridLayer(kLayer_Main, image, uvBase, 0.0f, 0.0f,
                         [](uint32, uint32, uint32 y) -> uint16 { return y >= kRoomH - 2 ? kGround : kNoTile; }));
    w.AddLayer(GridLayer(kLayer_Sky, image, uvBase, 60.0f, 0.5f,
                         [](uint32 r, uint32, uint32) -> uint16 { return r == kStormRoom ? kSky : kNoTile; }));
    w.AddLayer(GridLayer(kLayer_Hills, image, uvBase, 30.0f, 0.5f, [](uint32 r, uint32 x, uint32 y) -> uint16 {
        const uint32 top = (x >= 6 && x <= 18) ? 8 : 10;
        return (r == kStormRoom && y >= top && y < kRoomH - 2) ? kHill : kNoTile;
    }));
    w.AddLayer(GridLayer(kLayer_Clouds, image, uvBase, 45.0f, 0.25f, [](uint32 r, uint32 x, uint32 y) -> uint16 {
        if (r != kStormRoom) return kNoTile;
        return ((y == 2 && x >= 4 && x <= 9) || (y == 3 && x >= 3 && x <= 10)) ? kCloud : kNoTile;
    }));
    w.AddLayer(GridLayer(kLayer_WeatherSky, skyImage, skyUv, 70.0f, 1.0f, [](uint32 r, uint32, uint32) -> uint16 {
        return (r == kCloudRoom || r == kRainRoom) ? kWeatherSkyTile : kNoTile;
    }));
    // Rain in slanted streaks, each layer a different slant offset and depth.
    for (int i = 0; i < 6; ++i) {
        w.AddLayer(GridLayer(Layer(kLayer_Rain1 + i), image, uvBase, 50.0f + 2.0f * f32(i), 1.0f,
                             [i](uint32 r, uint32 x, uint32 y) -> uint16 {
                                 if ((r != kCloudRoom && r != kRainRoom) || y >= kRoomH - 2) return kNoTile;
                                 return (x + y + uint32(i) * 2) % 12 == 0 ? kRain : kNoTile;
                             }));
    }
    // The light room: a cycling band over the upper sky, and five boss backdrop bands below it.
    tbLayerWriter::Image cyclePalette;
    cyclePalette.width = 8;
    cyclePalette.height = 1;
    cyclePalette.pixels.assign(std::begin(kCycleColors), std::end(kCycleColors));
    tbLayerWriter::Image cycleTile = SolidImage(kIndexedFirstCycleColumn, kTilePixels, kTilePixels);
    cycleTile.compress = true;
    cycleTile.palettes[0] = int32(w.AddImage(cyclePalette));
    const uint32 cycleImage = w.AddImage(cycleTile);
    tbLayerWriter::Layer cycle = GridLayer(
        kLayer_Cycle, cycleImage, skyUv, 65.0f, 1.0f,
        [](uint32 r, uint32, uint32 y) -> uint16 { return (r == kLightRoom && y < 4) ? kWeatherSkyTile : kNoTile; });
    cycle.cycleSpeed = kCycleSpeed;
    w.AddLayer(cycle);
    for (int i = 0; i < 5; ++i) {
        tbLayerWriter::Image tile = SolidImage(kIndexedColumnZero, kTilePixels, kTilePixels);
        tile.compress = true;
        for (int s = 0; s < 4; ++s) tile.palettes[s] = int32(w.AddImage(SolidImage(kBossBGColors[s], 4, 1)));
        const uint32 image = w.AddImage(tile);
        const uint32 top = 4 + uint32(i) * 2;
        w.AddLayer(GridLayer(Layer(kLayer_Boss1 + i), image, skyUv, 66.0f + f32(i), 1.0f,
                             [top](uint32 r, uint32, uint32 y) -> uint16 {
                                 return (r == kLightRoom && y >= top && y < top + 2) ? kWeatherSkyTile : kNoTile;
                             }));
    }
    return w;
}

tbLevelWriter::SpawnPoint Object(const char* name, uint16 type, float x, float y,
                                 std::vector<tbLevelWriter::Property> properties) {
    tbLevelWriter::SpawnPoint p = tbSamplePoints::At(name, type, x, y, std::move(properties));
    p.mode = kModePermanent;
    p.layer = kLayer_Main;
    return p;
}

tbLevelWriter Level() {
    tbLevelWriter w;
    w.AddCollisionLayer(
        {"ground", 0x1, 0x2, {{kLeftPixels, kTopPixels + kRoomPixelsH - 32, kRoomPixelsW * int32(kRooms), 32, 0, 0}}});
    w.AddCollisionLayer({"rooms",
                         0,
                         0x4,
                         {{kLeftPixels, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0},
                          {kLeftPixels + kRoomPixelsW, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0},
                          {kLeftPixels + 2 * kRoomPixelsW, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0},
                          {kLeftPixels + 3 * kRoomPixelsW, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0}}});
    w.AddSpawnPoint(Object("player", kTypePlayer, -16.0f, -8.0f, {}));
    w.AddMarker(Object("entry", 0, -16.0f, -8.0f, {}));
    // The storm over the whole room: the ground and the hills go black, the sky and the clouds
    // are lit white by each strike.
    tbLevelWriter::SpawnPoint storm = Object("storm", kTypeLightningArea, 0.0f, -0.8f,
                                             {{"BLACKLAYER", kLayerNames[kLayer_Main]},
                                              {"BLACKLAYER1", kLayerNames[kLayer_Hills]},
                                              {"WHITELAYER", kLayerNames[kLayer_Sky]},
                                              {"WHITELAYER1", kLayerNames[kLayer_Clouds]}});
    storm.param0 = float(kRoomPixelsW);
    storm.param1 = float(kRoomPixelsH);
    w.AddSpawnPoint(storm);
    w.AddSpawnPoint(Object("stone", kTypeStone, 4.0f, -8.8f, {{"TYPE", "0"}, {"NO_GHOST", "1"}}));
    // The arena's borders, one of each kind: named by "BORDER" where a name exists, else by "TYPE".
    const struct {
        const char* name;
        const char* key;
        const char* value;
    } borders[] = {{"borderTop", "BORDER", "TOP"},    {"borderBottom", "BORDER", "BOTTOM"},
                   {"borderLeft", "BORDER", "LEFT"},  {"borderTop2", "TYPE", "3"},
                   {"borderCeiling", "TYPE", "4"},    {"borderPost", "TYPE", "5"},
                   {"borderRight", "BORDER", "RIGHT"}};
    for (const auto& b : borders) w.AddSpawnPoint(Object(b.name, kTypeShakeBorder, 0.0f, 0.0f, {{b.key, b.value}}));
    tbLevelWriter::SpawnPoint light =
        Object("paletteLight", kTypePaletteLight, kLightRoomLeft + 20.0f, 0.0f, {{"layer", kLayerNames[kLayer_Cycle]}});
    light.mode = kModeOnceInRoom;
    w.AddSpawnPoint(light);
    // The sky rooms: the weather layers start cleared; the clouds sit below the camera, so the
    // sky darkens as soon as the room is entered; the rain starts when the camera passes it.
    const struct {
        const char* name;
        const char* key;
        float x, y;
    } weather[] = {{"clearWeather", "clearrain", kCloudRoomLeft + 2.0f, -8.0f},
                   {"clouds", "clouds", kCloudRoomLeft + 20.0f, -10.0f},
                   {"rain", "rain", kRainRoomLeft + 4.0f, -8.0f}};
    for (const auto& wx : weather) {
        tbLevelWriter::SpawnPoint point = Object(wx.name, kTypeRainWeather, wx.x, wx.y, {{wx.key, "1"}});
        point.mode = kModeOnceInRoom;
        w.AddSpawnPoint(point);
    }
    return w;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/levels", error) && tbToolFiles::MakeDir(folder + "/levels/gyms", error) &&
           Level().WriteFile(folder + "/" + kLevelPath, error) && Layers().WriteFile(folder + "/" + kLayerPath, error);
}

}  // namespace tbSampleSimpleGym
