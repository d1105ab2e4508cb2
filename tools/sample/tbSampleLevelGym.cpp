#include "tbSampleLevelGym.h"

#include <cmath>
#include <functional>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSampleBlocks.h"
#include "tbSampleClimbRoom.h"
#include "tbSampleCrushingPlatforms.h"
#include "tbSampleFishing.h"
#include "tbSampleTravellers.h"
#include "tbSampleDigObjects.h"
#include "tbSampleHazards.h"
#include "tbSampleKingObjects.h"
#include "tbSampleLanterns.h"
#include "tbSampleLaunchers.h"
#include "tbSampleLifts.h"
#include "tbSampleRainbow.h"
#include "tbSamplePlatforms.h"
#include "tbSamplePoints.h"
#include "tbSamplePrizeObjects.h"
#include "tbSampleRatRope.h"
#include "tbSampleRiders.h"
#include "tbSampleStruckObjects.h"
#include "tbSampleTreasure.h"
#include "tbSampleWarpGym.h"
#include "tbSampleWater.h"
#include "tbSampleSwitchBundles.h"
#include "tbSampleSwitchRoom.h"
#include "tbSampleVariableBlocks.h"
#include "tbSampleWrapRoom.h"
#include "tbToolFiles.h"

namespace tbSampleLevelGym {

const char* const kLayerNames[kLayerCount] = {"PF_MAIN",      "BG_SKY",        "BG_HILLS", "BG_CLOUDS",
                                              "PF_TOGGLE_ON", "PF_TOGGLE_OFF", "PF_LINE",  "PF_HIDE"};

namespace {

// One screen a room: 25 x 15 tiles of 16 pixels, 10 pixels a unit, room 0 centred on the origin.
constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
/// The room whose camera scrolls by itself spans this many screens, its last ones.
constexpr uint32 kScrollScreens = 3;
constexpr uint32 kRoomCount = 8 + kScrollScreens + 11;
/// The room of the blocks and tile objects.
constexpr uint32 kBlockRoom = 2;
/// The room of the riding platforms.
constexpr uint32 kPlatformRoom = 3;
/// The room of the belts, bridges and rails.
constexpr uint32 kRiderRoom = 4;
/// The room of the lanterns, the floor mirror and the cork potion.
constexpr uint32 kLanternRoom = 5;
/// The room of the dig piles, clods and the pushing rectangle.
constexpr uint32 kDigRoom = 6;
/// The room of the checkpoint torches and the chests.
constexpr uint32 kTreasureRoom = 7;
/// The room whose camera scrolls by itself.
constexpr uint32 kScrollRoom = 8;
/// The room of the hazards (room 9), on the screen after the scrolling ones.
constexpr uint32 kHazardScreen = kScrollRoom + kScrollScreens;
/// The room of the crushing platforms (room 10), on the screen after the hazards.
constexpr uint32 kCrushScreen = kHazardScreen + 1;
/// The room of the king's rat ropes (room 11), on the screen after the crushing platforms.
constexpr uint32 kRopeScreen = kCrushScreen + 1;
/// The room of the water and rowboats (room 12).
constexpr uint32 kWaterScreen = kRopeScreen + 1;
/// The room of the platters, statues, barrels and spin pads (room 13).
constexpr uint32 kPrizeScreen = kWaterScreen + 1;
/// The room of travelling platforms, ladders and rooms (room 14).
constexpr uint32 kTravelScreen = kPrizeScreen + 1;
/// The room of switches and dig blocks (room 15).
constexpr uint32 kSwitchScreen = kTravelScreen + 1;
/// The room of timed launchers and rolling hazards (room 16).
constexpr uint32 kLauncherScreen = kSwitchScreen + 1;
/// The room of linked lifts (room 17).
constexpr uint32 kLiftScreen = kLauncherScreen + 1;
/// The room of bird statues and their rainbow bridges (room 18).
constexpr uint32 kBirdScreen = kLiftScreen + 1;
/// The screen wrap room (room 19), the last screen: its far-reaching areas have nothing beyond.
constexpr uint32 kWrapScreen = kBirdScreen + 1;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels);
constexpr int32 kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW / 2;
constexpr int32 kTopPixels = -kRoomPixelsH / 2;
constexpr float kLeft = -20.0f, kTop = 12.0f;
/// The top of the ground, two tiles deep along the bottom of every room.
constexpr float kFloorTop = kTop - float(kRoomPixelsH) * 0.1f + 3.2f;

/// The left edge of a screen, in units.
constexpr float ScreenLeft(uint32 screen) { return kLeft + float(screen * uint32(kRoomPixelsW)) * 0.1f; }
static_assert(ScreenLeft(kRopeScreen) == kRopeRoomLeft, "the header names the rope room's place");
static_assert(ScreenLeft(kWaterScreen) == kWaterRoomLeft, "the header names the water room's place");
static_assert(ScreenLeft(kPrizeScreen) == kPrizeRoomLeft, "the header names the prize room's place");
static_assert(ScreenLeft(kWrapScreen) == kWrapRoomLeft, "the header names the wrap room's place");
static_assert(kWrapScreen + 1 == kRoomCount, "the wrap room is the last screen");
static_assert(ScreenLeft(kTravelScreen) == kTravelRoomLeft, "the header names the travel room's place");
static_assert(ScreenLeft(kSwitchScreen) == kSwitchRoomLeft, "the header names the switch room's place");
static_assert(ScreenLeft(kLauncherScreen) == kLauncherRoomLeft, "the header names the launcher room's place");
static_assert(ScreenLeft(kLiftScreen) == kLiftRoomLeft, "the header names the lift room's place");
static_assert(ScreenLeft(kBirdScreen) == kBirdRoomLeft, "the header names the bird room's place");

/// The fishing room's left edge: one screen left of the tower room.
constexpr float FishingLeft() { return kLeft - tbSampleClimbRoom::kRoomWidth - tbSampleFishing::kRoomWidth; }

/// A spawn point without extents spawns this far below its stored place; a tile sits this far
/// left of its spawn position.
constexpr float kPointLift = 0.8f;
constexpr float kTileShift = 0.8f;

// The tile sheet: one 16-pixel tile per kind, in this order.
constexpr uint16 kNoTile = 0;
constexpr uint16 kGrass = 0x8001;
constexpr uint16 kSky = kGrass + 1;
constexpr uint16 kHill = kGrass + 2;
constexpr uint16 kCloud = kGrass + 3;
constexpr uint16 kToggleOn = kGrass + 4;
constexpr uint16 kToggleOff = kGrass + 5;
constexpr uint16 kLine = kGrass + 6;
constexpr uint16 kHidden = kGrass + 7;
constexpr uint32 kSheetTiles = 8;

using Writer = tbAnbBundleWriter;

// --- Decor ---------------------------------------------------------------------------------------

Writer::Picture Draw(int32 w, int32 h, const std::function<uint32(int32, int32)>& colourAt) {
    Writer::Picture p = Writer::SolidPicture(w, h, 0);
    for (int32 y = 0; y < h; ++y) {
        for (int32 x = 0; x < w; ++x) p.pixels[size_t(y * w + x)] = colourAt(x, y);
    }
    return p;
}

/// A torch: a dark stick and a flame `height` pixels tall in `colour`.
Writer::Picture Torch(int32 height, uint32 colour) {
    return Draw(16, 16, [=](int32 x, int32 y) -> uint32 {
        if (y >= 11 && x >= 7 && x <= 8) return 0xff203040u;
        const f32 dx = (x - 7.5f) / 3.5f, dy = (y - (11.0f - height * 0.5f)) / (height * 0.5f);
        return (y < 11 && dx * dx + dy * dy <= 1.0f) ? colour : 0u;
    });
}

/// A gear of eight teeth turned by `turn` of a tooth.
Writer::Picture Gear(f32 turn) {
    return Draw(16, 16, [=](int32 x, int32 y) -> uint32 {
        const f32 dx = x - 7.5f, dy = y - 7.5f;
        const f32 r = std::sqrt(dx * dx + dy * dy);
        const f32 a = std::atan2(dy, dx) / 6.2831853f * 8.0f + turn;
        const bool tooth = a - std::floor(a) < 0.5f;
        return (r >= 2.0f && (r <= 5.0f || (r <= 7.5f && tooth))) ? kGearColor : 0u;
    });
}

/// A gate of bars, `raised` pixels lifted out of its 32-pixel height.
Writer::Picture Gate(int32 raised) {
    return Draw(16, 32, [=](int32 x, int32 y) -> uint32 {
        if (y >= 32 - raised || y < 2) return y < 2 ? kGateColor : 0u;
        return (x % 4 == 1 || x % 4 == 2) ? kGateColor : 0u;
    });
}

int32 AddCentred(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f); }

void AddLoop(Writer& w, const char* name, const std::vector<int32>& frames, f32 seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
}

std::vector<uint8> Decor() {
    Writer w;
    std::vector<int32> flame, flare, gear;
    for (int32 height : {8, 10, 9, 11}) flame.push_back(AddCentred(w, Torch(height, kFlameColor)));
    for (int32 height : {11, 13, 11}) flare.push_back(AddCentred(w, Torch(height, kHitTileColor)));
    for (int32 i = 0; i < 4; ++i) {
        gear.push_back(AddCentred(w, Gear(i * 0.125f)));
        w.AddFrameNode(gear.back(), Writer::Node::Point("gear", 0.0f, 0.0f));
    }
    const int32 closed = AddCentred(w, Gate(0));
    const int32 half = AddCentred(w, Gate(14));
    const int32 open = AddCentred(w, Gate(28));
    const int32 banner = AddCentred(
        w, Draw(16, 24, [](int32 x, int32 y) -> uint32 { return (y < 20 || (x + y) % 4 < 2) ? 0xff3030c0u : 0u; }));
    w.AddFrameNode(banner, Writer::Node::Point("scaleHack", 0.0f, 0.0f));

    AddLoop(w, "idle", flame, 0.1f);
    AddLoop(w, "hit", flare, 0.08f);
    AddLoop(w, "gear", gear, 0.1f);
    AddLoop(w, "closed", {closed}, 1.0f);
    const int32 opening = w.AddSequence("open");
    w.AddSequenceFrame(opening, half, 0.2f);
    w.AddSequenceFrame(opening, open, 1.0f);
    AddLoop(w, "banner", {banner}, 1.0f);
    // A hero within this of the gate, either side, opens it.
    w.AddBundleNode(Writer::Node::Rect("trigger", 0.0f, 0.0f, 24.0f, 16.0f));
    // Where the torch that flares when struck can be hit.
    w.AddBundleNode(Writer::Node::Rect("defense_collision", 0.0f, 0.0f, 8.0f, 8.0f));
    return w.Build();
}

// --- Layers --------------------------------------------------------------------------------------

uint32 TileColour(uint32 tile, uint32 x, uint32 y) {
    switch (tile) {
        case 0: return y < 3 ? 0xff30c040u : 0xff205080u;
        case 1: return 0xffe0b070u + ((x ^ y) & 1) * 0x101010u;
        case 2: return kHillColor;
        case 3: return kCloudColor;
        case 4: return kToggleOnColor;
        case 5: return kToggleOffColor;
        case 6: return kLineColor;
        default: return (x == 0 || y == 0 || x == 15 || y == 15) ? 0xff101010u : kHiddenColor;
    }
}

template <typename TileFn>
tbLayerWriter::Layer GridLayer(Layer index, uint32 image, uint32 uvBase, TileFn tileOf) {
    tbLayerWriter::Layer layer;
    layer.name = kLayerNames[index];
    layer.batches = {{1, image, 0, 0, uvBase}};
    layer.roomsAcross = kRoomCount;
    layer.roomsDown = 1;
    layer.originX = kLeft + 0.8f;
    layer.originY = kTop - 0.8f;
    for (uint32 r = 0; r < kRoomCount; ++r) {
        std::vector<uint16> room(kRoomW * kRoomH, 0);
        for (uint32 y = 0; y < kRoomH; ++y) {
            for (uint32 x = 0; x < kRoomW; ++x) room[y * kRoomW + x] = tileOf(r, x, y);
        }
        layer.rooms.push_back(room);
    }
    return layer;
}

/// A run of tiles on one row of room 0.
std::function<uint16(uint32, uint32, uint32)> Run(uint16 tile, uint32 row, uint32 first, uint32 last) {
    return [=](uint32 room, uint32 x, uint32 y) -> uint16 {
        return (room == 0 && y == row && x >= first && x <= last) ? tile : kNoTile;
    };
}

tbLayerWriter Layers() {
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    tbLayerWriter::Image sheet;
    sheet.width = kTilePixels * kSheetTiles;
    sheet.height = kTilePixels;
    sheet.compress = true;
    for (uint32 y = 0; y < kTilePixels; ++y) {
        for (uint32 x = 0; x < sheet.width; ++x)
            sheet.pixels.push_back(TileColour(x / kTilePixels, x % kTilePixels, y));
    }
    const uint32 image = w.AddImage(sheet);
    std::vector<f32> uvs;
    for (uint32 t = 0; t < kSheetTiles; ++t)
        uvs.insert(uvs.end(), {f32(t) / kSheetTiles, 0.0f, f32(t + 1) / kSheetTiles, 1.0f});
    const uint32 uvBase = w.AddUvs(uvs);

    w.AddLayer(GridLayer(kLayer_Main, image, uvBase, [](uint32 room, uint32 x, uint32 y) -> uint16 {
        const bool pit = room == kWrapScreen && x >= tbSampleWrapRoom::kPitFirst && x <= tbSampleWrapRoom::kPitLast;
        return (y >= kRoomH - 2 && !pit) ? kGrass : kNoTile;
    }));
    tbLayerWriter::Layer sky =
        GridLayer(kLayer_Sky, image, uvBase, [](uint32, uint32, uint32) -> uint16 { return kSky; });
    sky.depth = 60.0f;
    sky.parallaxX = sky.parallaxY = 0.5f;
    w.AddLayer(sky);
    // Rolling hills: a band along the bottom that rises in the middle.
    tbLayerWriter::Layer hills = GridLayer(kLayer_Hills, image, uvBase, [](uint32, uint32 x, uint32 y) -> uint16 {
        const uint32 top = (x >= 8 && x <= 16) ? 9 : 11;
        return (y >= top && y < kRoomH - 2) ? kHill : kNoTile;
    });
    hills.depth = 30.0f;
    hills.parallaxX = hills.parallaxY = 0.5f;
    w.AddLayer(hills);
    tbLayerWriter::Layer clouds = GridLayer(kLayer_Clouds, image, uvBase, [](uint32, uint32 x, uint32 y) -> uint16 {
        return ((y == 1 && x >= 15 && x <= 20) || (y == 2 && x >= 14 && x <= 21)) ? kCloud : kNoTile;
    });
    clouds.depth = 45.0f;
    clouds.parallaxX = clouds.parallaxY = 0.25f;
    w.AddLayer(clouds);
    w.AddLayer(GridLayer(kLayer_ToggleOn, image, uvBase, Run(kToggleOn, 4, 2, 3)));
    w.AddLayer(GridLayer(kLayer_ToggleOff, image, uvBase, Run(kToggleOff, 4, 5, 6)));
    w.AddLayer(GridLayer(kLayer_Line, image, uvBase, Run(kLine, 4, 8, 9)));
    w.AddLayer(GridLayer(kLayer_Hidden, image, uvBase, Run(kHidden, 4, 11, 12)));
    tbSampleWarpGym::AddLayers(w);
    tbSampleBlocks::AddLayer(w, kRoomCount, kBlockRoom, kLeft, kTop);
    tbSampleKingObjects::AddLayers(w, kRoomCount, kLanternRoom, kLeft, kTop);
    tbSampleHazards::AddLayers(w, kRoomCount, kHazardScreen, kLeft, kTop);
    tbSampleArena::Grid grid{kTilePixels, kRoomW,     kRoomH,       kRoomCount,
                             kLeftPixels, kTopPixels, kLeft + 0.8f, kTop - 0.8f};
    // The gym's block rooms lift the usual tiles out of its layers.
    grid.finestTilePixels = grid.tilePixels;
    tbSampleCrushingPlatforms::AddLayers(w, grid, ScreenLeft(kCrushScreen), kFloorTop);
    tbSampleTravellers::AddLayers(w, grid, ScreenLeft(kTravelScreen), kFloorTop);
    tbSampleWrapRoom::AddLayers(w, kRoomCount, kWrapScreen, kLeft, kTop);
    tbSampleWater::AddLayers(w, kRoomCount, kWaterScreen, kLeft, kTop);
    tbSampleClimbRoom::AddLayers(w, kRoomW, kRoomH, kLeft - tbSampleClimbRoom::kRoomWidth, kTop);
    tbSampleFishing::AddLayers(w, kRoomW, kRoomH, FishingLeft(), kTop);
    return w;
}

// --- The level -----------------------------------------------------------------------------------

using Property = tbLevelWriter::Property;

/// A spawn point whose object stands at (x, y) in units: the level stores points in pixels
/// downward, and the tiles sit left of their spawn position.
tbLevelWriter::SpawnPoint Object(const char* name, uint16 type, uint16 mode, float x, float y, Layer layer,
                                 std::vector<Property> properties, bool tile) {
    tbLevelWriter::SpawnPoint p;
    p.name = name;
    p.x = (x + (tile ? kTileShift : 0.0f)) * 10.0f;
    p.y = -(y + kPointLift) * 10.0f;
    p.type = type;
    p.mode = mode;
    p.layer = uint8(layer);
    p.properties = std::move(properties);
    return p;
}

constexpr uint16 kTypePlayer = 1;
constexpr uint16 kTypeAnimTile = 46;
constexpr uint16 kTypeSequenceTrigger = 47;
constexpr uint16 kTypeLayerMotion = 214;
constexpr uint16 kTypeLayerToggle = 257;
constexpr uint16 kTypeHitTile = 410;
constexpr uint16 kTypeWindRoom = 181;
constexpr uint16 kTypeLayerHide = 467;
constexpr uint16 kTypeItemPickup = 31;
/// Spawned with the level and never culled. Room 0's objects use it: until a hero brings the
/// camera its room, objects of the other modes would wait for one.
constexpr uint16 kModePermanent = 3;

/// Room 0: decor tiles and the layer objects.
void DecorRoom(tbLevelWriter& w) {
    const Property decor = {"animResource", kDecorPath};
    const std::vector<Property> torch = {decor, {"animSequence", "idle"}, {"envTime", "1"}};
    w.AddSpawnPoint(Object("torch_west", kTypeAnimTile, kModePermanent, -12.0f, -8.0f, kLayer_Main, torch, true));
    w.AddSpawnPoint(Object("torch_east", kTypeAnimTile, kModePermanent, -4.0f, -8.0f, kLayer_Main, torch, true));
    w.AddSpawnPoint(Object("gear", kTypeAnimTile, kModePermanent, 4.0f, -2.0f, kLayer_Main,
                           {decor, {"animSequence", "gear"}}, true));
    // On the parallax hills: a banner and a torch that move with them.
    w.AddSpawnPoint(Object("hill_banner", kTypeAnimTile, kModePermanent, -8.0f, -1.6f, kLayer_Hills,
                           {decor, {"animSequence", "banner"}}, true));
    w.AddSpawnPoint(Object("hill_torch", kTypeAnimTile, kModePermanent, 0.0f, -3.2f, kLayer_Hills, torch, true));
    w.AddSpawnPoint(Object("hit_torch", kTypeHitTile, kModePermanent, 12.0f, -8.0f, kLayer_Main, {decor}, true));
    w.AddSpawnPoint(Object("gate", kTypeSequenceTrigger, kModePermanent, 16.0f, -7.2f, kLayer_Main,
                           {decor,
                            {"animSequence", "closed"},
                            {"animSequenceTrigger", "open"},
                            {"triggerSFX", "EFFECT_CHEST_OPEN"},
                            {"USE_Y", "1"}},
                           true));

    // The camera has not been above this one, so its layer stays hidden.
    w.AddSpawnPoint(
        Object("hide", kTypeLayerHide, kModePermanent, 0.0f, 0.0f, kLayer_Main, {{"LAYER1", "PF_HIDE"}}, false));
    // A box over the whole room: its layer shown, its other layer hidden, the lights coloured.
    tbLevelWriter::SpawnPoint box = Object("toggle_box", kTypeLayerToggle, kModePermanent, 0.0f, 0.0f, kLayer_Main,
                                           {{"LAYER1", "PF_TOGGLE_ON"},
                                            {"LAYEROFF1", "PF_TOGGLE_OFF"},
                                            {"COLOR_R", std::to_string(kToggleLight & 0xff)},
                                            {"COLOR_G", std::to_string((kToggleLight >> 8) & 0xff)},
                                            {"COLOR_B", std::to_string((kToggleLight >> 16) & 0xff)}},
                                           false);
    box.param0 = float(kRoomPixelsW + 20);
    box.param1 = float(kRoomPixelsH + 20);
    w.AddSpawnPoint(box);
    // Two line triggers for one layer, both left of the view: the one further right decides,
    // and it hides the layer the other shows.
    w.AddSpawnPoint(Object("line_show", kTypeLayerToggle, kModePermanent, -25.0f, 0.0f, kLayer_Main,
                           {{"LAYER1", "PF_LINE"}, {"START_ON", "1"}}, false));
    w.AddSpawnPoint(Object("line_hide", kTypeLayerToggle, kModePermanent, -23.0f, 0.0f, kLayer_Main,
                           {{"LAYER1", "PF_LINE"}}, false));
    w.AddSpawnPoint(
        Object("clouds", kTypeLayerMotion, kModePermanent, 0.0f, 8.0f, kLayer_Main, {{"layer", "BG_CLOUDS"}}, false));
}

tbLevelWriter Level() {
    tbLevelWriter w;
    // The ground runs under every room but over the wrap room's pit.
    const int32 groundY = kTopPixels + kRoomPixelsH - 32;
    const int32 pitLeft =
        kLeftPixels + int32(kWrapScreen) * kRoomPixelsW + int32(tbSampleWrapRoom::kPitFirst * kTilePixels);
    const int32 pitRight =
        pitLeft + int32((tbSampleWrapRoom::kPitLast + 1 - tbSampleWrapRoom::kPitFirst) * kTilePixels);
    const int32 groundRight = kLeftPixels + kRoomPixelsW * int32(kRoomCount);
    // The tower room lies left of room 0, its floor one with the gym's and walled on its far side.
    const int32 towerLeft = kLeftPixels - int32(tbSampleClimbRoom::kRoomWidth * 10.0f);
    // Left of the tower room lies the fishing room, whose ground has pits and a wall beyond.
    std::vector<tbLevelWriter::Shape> ground = {{towerLeft, groundY, pitLeft - towerLeft, 32, 0, 0},
                                                {pitRight, groundY, groundRight - pitRight, 32, 0, 0}};
    for (const tbLevelWriter::Shape& shape : tbSampleFishing::Ground(FishingLeft(), kFloorTop)) ground.push_back(shape);
    w.AddCollisionLayer({"ground", 0x1, 0x2, ground});
    std::vector<tbLevelWriter::Shape> rooms;
    for (uint32 r = 0; r <= kScrollRoom; ++r) {
        const int32 screens = r == kScrollRoom ? int32(kScrollScreens) : 1;
        rooms.push_back(
            {kLeftPixels + int32(r) * kRoomPixelsW, kTopPixels, kRoomPixelsW * screens, kRoomPixelsH, 0, 0});
    }
    for (uint32 screen : {kHazardScreen, kCrushScreen, kRopeScreen, kWaterScreen, kPrizeScreen, kTravelScreen,
                          kSwitchScreen, kLauncherScreen, kLiftScreen, kBirdScreen, kWrapScreen}) {
        rooms.push_back({kLeftPixels + int32(screen) * kRoomPixelsW, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0});
    }
    rooms.push_back({towerLeft, kTopPixels, kRoomPixelsW,
                     kRoomPixelsH + tbSamplePoints::Px(tbSampleClimbRoom::kRoomDepthBelowGym), 0, 0});
    rooms.push_back({towerLeft - kRoomPixelsW, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0});
    w.AddCollisionLayer({"rooms", 0, 0x4, rooms});
    w.AddSpawnPoint(Object("player", kTypePlayer, kModePermanent, -18.0f, -8.0f, kLayer_Main, {}, false));
    tbLevelWriter::SpawnPoint entry = Object("entry", 0, 0, -18.0f, -8.0f, kLayer_Main, {}, false);
    w.AddMarker(entry);
    DecorRoom(w);
    // Room 0 also: the warps, doors and room controllers.
    tbSampleWarpGym::AddObjects(w);
    // Room 1: the struck objects.
    tbSampleStruckObjects::AddGymRoom(w, kLeft + f32(kRoomPixelsW) * 0.1f, kTop - f32(kRoomPixelsH) * 0.1f + 3.2f);
    // Room 1 also: a wind that blows left, then right, then calms; the gap before "DIR4" ends the cycle.
    w.AddSpawnPoint(tbSamplePoints::At(
        "wind_room", kTypeWindRoom, kLeft + f32(kRoomPixelsW) * 0.1f + 20.0f, kFloorTop + 6.0f,
        {{"DIR1", "LEFT"}, {"SPEED1", "10"}, {"TIME1", "4"}, {"DIR2", "RIGHT"}, {"TIME2", "3"}, {"DIR4", "DOWN"}}));
    // Room 2: the blocks and the tile objects.
    tbSampleBlocks::AddGymRoom(w, kLeft + f32(kBlockRoom * kRoomPixelsW) * 0.1f, kTop,
                               kTop - f32(kRoomPixelsH) * 0.1f + 3.2f);
    // Room 3: the anchors, the buried platform, the chandelier, the raft and the lilypads.
    tbSamplePlatforms::AddGymRoom(w, kLeft + f32(kPlatformRoom * kRoomPixelsW) * 0.1f, kTop,
                                  kTop - f32(kRoomPixelsH) * 0.1f + 3.2f);
    // Room 4: the belts, the draw bridges and the grind rails.
    tbSampleRiders::AddGymRoom(w, kLeft + f32(kRiderRoom * kRoomPixelsW) * 0.1f,
                               kTop - f32(kRoomPixelsH) * 0.1f + 3.2f);
    // Room 5: the hanging and floating lanterns, the floor mirror, a darkness well and the cork potion.
    tbSampleKingObjects::AddGymRoom(w, kLeft + f32(kLanternRoom * kRoomPixelsW) * 0.1f, kTop,
                                    kTop - f32(kRoomPixelsH) * 0.1f + 3.2f);
    // Room 6: dig piles, a grave, a dig-through pile, clods, a big mound, a pile in water and the
    // pieces and rectangle that push treasure.
    tbSampleDigObjects::AddGymRoom(w, kLeft + f32(kDigRoom * kRoomPixelsW) * 0.1f,
                                   kTop - f32(kRoomPixelsH) * 0.1f + 3.2f);
    // Room 7: a torch of every gem and chests of each kind; room 8 scrolls by itself.
    tbSampleTreasure::AddGymRoom(w, kLeft + f32(kTreasureRoom * kRoomPixelsW) * 0.1f,
                                 kTop - f32(kRoomPixelsH) * 0.1f + 3.2f);
    tbSampleTreasure::AddScrollRoom(w, kLeft + f32(kScrollRoom * kRoomPixelsW) * 0.1f,
                                    kTop - f32(kRoomPixelsH) * 0.1f + 3.2f);
    // Room 9: the hazards, with the crushing wall over its own tile layer.
    tbSampleHazards::AddGymRoom(w, kLeft + f32(kHazardScreen * kRoomPixelsW) * 0.1f,
                                kTop - f32(kRoomPixelsH) * 0.1f + 3.2f);
    // Room 10: the crushing platforms, one dropping to the floor and one sliding to a pillar.
    tbSampleCrushingPlatforms::AddGymRoom(w, ScreenLeft(kCrushScreen), kFloorTop);
    // Room 11: the king's rat ropes.
    tbSampleRatRope::AddGymRoom(w, ScreenLeft(kRopeScreen), kFloorTop);
    // Room 12: water that rises and falls with a float, the rowboats on it and a current.
    tbSampleWater::AddGymRoom(w, ScreenLeft(kWaterScreen), kFloorTop);
    // Room 13: platters, statues, science barrels and spin pads.
    tbSamplePrizeObjects::AddGymRoom(w, ScreenLeft(kPrizeScreen), kFloorTop);
    // Room 14: platforms, ladders, a room and blocks that travel.
    tbSampleTravellers::AddGymRoom(w, ScreenLeft(kTravelScreen), kFloorTop);
    // Room 15: switches, the blocks they drive, secret dirt and dig groups.
    tbSampleSwitchRoom::AddGymRoom(w, ScreenLeft(kSwitchScreen), kFloorTop);
    // Room 16: timed launchers and rolling hazards.
    tbSampleLaunchers::AddGymRoom(w, ScreenLeft(kLauncherScreen), kFloorTop);
    // Room 17: lifts that see-saw, sink together and stop under a ceiling.
    tbSampleLifts::AddGymRoom(w, ScreenLeft(kLiftScreen), kFloorTop);
    tbSampleRainbow::AddGymRoom(w, ScreenLeft(kBirdScreen), kFloorTop);
    // Room 18: the screen wrap room.
    tbSampleWrapRoom::AddGymRoom(w, ScreenLeft(kWrapScreen), kTop, kFloorTop);
    // Left of room 0: the tower room, whose host offers the climbing game.
    tbSampleClimbRoom::AddGymRoom(w, kLeft - tbSampleClimbRoom::kRoomWidth, kFloorTop);
    // Left of the tower room: the fishing pits. Their spots show only to a hero who owns the rod,
    // and a hero fresh to the gym has none: it lies on the tower room's floor by its left exit,
    // clear of the host and the climb, where a hero walking on to the pits takes it before the
    // fishing room comes in.
    tbSampleFishing::AddGymRoom(w, FishingLeft(), kFloorTop);
    w.AddSpawnPoint(tbSamplePoints::At("fishing_rod", kTypeItemPickup, kLeft - tbSampleClimbRoom::kRoomWidth + 3.0f,
                                       kFloorTop, {{"ITEM", "fishingRod"}}));
    return w;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/levels", error) && tbToolFiles::MakeDir(folder + "/levels/gyms", error) &&
           tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kDecorPath, Decor(), error) &&
           tbSampleStruckObjects::WriteBundles(folder, error) && tbSampleBlocks::WriteBundles(folder, error) &&
           tbSamplePlatforms::WriteBundles(folder, error) && tbSampleRiders::WriteBundles(folder, error) &&
           tbSampleDigObjects::WriteBundles(folder, error) && tbSampleLanterns::WriteBundles(folder, error) &&
           tbSampleTreasure::WriteBundles(folder, error) && tbSampleKingObjects::WriteBundles(folder, error) &&
           tbSampleHazards::WriteBundles(folder, error) && tbSampleCrushingPlatforms::WriteBundles(folder, error) &&
           tbSampleTravellers::WriteBundles(folder, error) && tbSampleRatRope::Write(folder, error) &&
           tbSampleWrapRoom::WriteBundles(folder, error) && tbSampleWater::WriteBundles(folder, error) &&
           tbSamplePrizeObjects::WriteBundles(folder, error) && tbSampleSwitchBundles::Write(folder, error) &&
           tbSampleVariableBlocks::Write(folder, error) && tbSampleLaunchers::WriteBundles(folder, error) &&
           tbSampleLifts::WriteBundles(folder, error) && tbSampleRainbow::WriteBundles(folder, error) &&
           tbSampleClimbRoom::WriteBundles(folder, error) && tbSampleFishing::WriteBundles(folder, error) &&
           Level().WriteFile(folder + "/" + kLevelPath, error) && Layers().WriteFile(folder + "/" + kLayerPath, error);
}

}  // namespace tbSampleLevelGym
