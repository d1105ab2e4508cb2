#include "tbSampleArena.h"

#include "world/tbLayerFormat.h"

#include "tbPakWriter.h"
#include "tbSamplePoints.h"

namespace tbSampleArena {

namespace {

constexpr uint16 kModePermanent = 3;
constexpr uint16 kTypePlayer = 1;

bool Inside(const std::vector<tbLevelWriter::Shape>& solids, int32 x, int32 y) {
    for (const tbLevelWriter::Shape& s : solids) {
        if (x >= s.x && x < s.x + s.width && y >= s.y && y < s.y + s.height) return true;
    }
    return false;
}

/// How many tiles to a side of the grid's own a layer over `solids` is laid at: the fewest that
/// put every edge of the boxes on an edge of a tile, or the finest tile when none does. A floor
/// whose top lies halfway down a tile would otherwise be drawn half a tile above it, over the
/// feet of whoever stands on it.
uint32 Divisions(const Grid& grid, const std::vector<tbLevelWriter::Shape>& solids) {
    const auto fits = [&](uint32 tile) {
        const auto on = [tile](int32 edge) { return ((edge % int32(tile)) + int32(tile)) % int32(tile) == 0; };
        for (const tbLevelWriter::Shape& s : solids) {
            const int32 x = s.x - grid.leftPixels, y = s.y - grid.topPixels;
            if (!on(x) || !on(x + s.width) || !on(y) || !on(y + s.height)) return false;
        }
        return true;
    };
    uint32 divisions = 1;
    while (grid.tilePixels / divisions > grid.finestTilePixels && grid.tilePixels % (divisions * 2) == 0 &&
           !fits(grid.tilePixels / divisions))
        divisions *= 2;
    return divisions;
}

}  // namespace

uint32 AddPlainTile(tbLayerWriter& w, uint32 tilePixels, uint32 colour) {
    tbLayerWriter::Image sheet;
    sheet.width = tilePixels;
    sheet.height = tilePixels;
    sheet.compress = true;
    sheet.pixels.assign(tilePixels * tilePixels, colour);
    return w.AddImage(sheet);
}

uint32 AddIndexedTile(tbLayerWriter& w, uint32 tilePixels, uint32 colour, uint32 swapColour) {
    if (!swapColour) return AddSwappedTile(w, tilePixels, {colour});
    return AddSwappedTile(w, tilePixels, {colour, swapColour});
}

uint32 AddSwappedTile(tbLayerWriter& w, uint32 tilePixels, const std::vector<uint32>& colours) {
    // Every pixel names palette column 0 through its red.
    constexpr uint32 kColumnZero = 0xff000001u;
    tbLayerWriter::Image tile;
    tile.width = tilePixels;
    tile.height = tilePixels;
    tile.compress = true;
    tile.pixels.assign(tilePixels * tilePixels, kColumnZero);
    for (size_t slot = 0; slot < colours.size() && slot < tbLayerFormat::kPaletteSlots; ++slot) {
        tbLayerWriter::Image palette;
        palette.width = 4;
        palette.height = 1;
        palette.pixels.assign(4, colours[slot]);
        tile.palettes[slot] = int32(w.AddImage(palette));
    }
    return w.AddImage(tile);
}

tbLayerWriter::Layer BackdropLayer(tbLayerWriter& w, const Grid& grid, uint32 uv, uint16 tile) {
    const uint32 image = AddPlainTile(w, grid.tilePixels, kBackdropColour);
    tbLayerWriter::Layer l = SolidLayer(grid, "BG", image, uv, {}, tile, kBackdropDepth);
    for (std::vector<uint16>& room : l.rooms) room.assign(room.size(), tile);
    return l;
}

tbLayerWriter::Layer SolidLayer(const Grid& grid, const char* name, uint32 image, uint32 uv,
                                const std::vector<tbLevelWriter::Shape>& solids, uint16 tile, f32 depth) {
    tbLayerWriter::Layer l;
    l.name = name;
    l.depth = depth;
    l.batches = {{1, image, 0, 0, uv}};
    l.roomsAcross = grid.roomsAcross;
    l.roomsDown = 1;
    l.divisions = Divisions(grid, solids);
    const uint32 cell = grid.tilePixels / l.divisions, w = grid.roomW * l.divisions, h = grid.roomH * l.divisions;
    // The origin is on the first tile's middle, which is nearer the corner for a finer tile.
    const f32 shift = 0.05f * f32(grid.tilePixels - cell);
    l.originX = grid.originX - shift;
    l.originY = grid.originY + shift;
    const int32 roomPixelsW = int32(grid.roomW * grid.tilePixels);
    for (uint32 r = 0; r < grid.roomsAcross; ++r) {
        std::vector<uint16> room(size_t(w) * h, 0);
        for (uint32 y = 0; y < h && !solids.empty(); ++y) {
            for (uint32 x = 0; x < w; ++x) {
                const int32 cx = grid.leftPixels + int32(r) * roomPixelsW + int32(x * cell + cell / 2);
                const int32 cy = grid.topPixels + int32(y * cell + cell / 2);
                if (Inside(solids, cx, cy)) room[size_t(y) * w + x] = tile;
            }
        }
        l.rooms.push_back(room);
    }
    return l;
}

tbLevelWriter::SpawnPoint Permanent(tbLevelWriter::SpawnPoint point) {
    point.mode = kModePermanent;
    return point;
}

tbLevelWriter::SpawnPoint EncounterExit(f32 x, f32 floorTop) {
    constexpr uint16 kTypeWarp = 2;
    // The warp's middle over the floor by its reach's half height, so a hero standing there is inside.
    constexpr f32 kAboveFloor = 2.0f;
    return Permanent(tbSamplePoints::At("encounter_exit", kTypeWarp, x, floorTop + kAboveFloor, {}));
}

tbLevelWriter::SpawnPoint BossChallengePoint(const char* state, const char* player, f32 startX, f32 startY) {
    constexpr uint16 kTypeChallengePoint = 0;
    return Permanent(tbSamplePoints::At("challengeStart", kTypeChallengePoint, startX, startY,
                                        {{"challenge", state}, {"goal", "defeatBoss"}, {"player", player}},
                                        tbSamplePoints::kPlayerPointLift));
}

tbLevelWriter ArenaLevel(const std::vector<tbLevelWriter::Shape>& ground,
                         const std::vector<tbLevelWriter::CollisionLayer>& layers,
                         const std::vector<tbLevelWriter::Shape>& rooms, f32 startX, f32 startY) {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, ground});
    for (const tbLevelWriter::CollisionLayer& layer : layers) w.AddCollisionLayer(layer);
    w.AddCollisionLayer({"rooms", 0, 0x4, rooms});
    w.AddSpawnPoint(
        Permanent(tbSamplePoints::At("player", kTypePlayer, startX, startY, {}, tbSamplePoints::kPlayerPointLift)));
    w.AddMarker(Permanent(tbSamplePoints::At("player_start", 0, startX, startY, {})));
    return w;
}

std::vector<tbLevelWriter::Shape> WalledFloor(f32 left, f32 top, f32 floorTop) {
    using tbSamplePoints::Box;
    return {Box(left, -left, floorTop, floorTop - 2.4f), Box(left, left + 1.6f, top, floorTop),
            Box(-left - 1.6f, -left, top, floorTop)};
}

namespace {

constexpr uint32 kOneRoomTilePixels = 16;
constexpr uint32 kOneRoomW = 25, kOneRoomH = 15;
constexpr int32 kOneRoomPixelsW = int32(kOneRoomW * kOneRoomTilePixels),
                kOneRoomPixelsH = int32(kOneRoomH * kOneRoomTilePixels);
constexpr f32 kOneRoomLeft = -20.0f, kOneRoomTop = 12.0f;
constexpr uint16 kOneRoomTile = 0x8001;

}  // namespace

std::vector<tbLevelWriter::Shape> OneRoomSolids(f32 floorTop) {
    return WalledFloor(kOneRoomLeft, kOneRoomTop, floorTop);
}

tbLevelWriter::Shape OneRoomRect() {
    return {-kOneRoomPixelsW / 2, -kOneRoomPixelsH / 2, kOneRoomPixelsW, kOneRoomPixelsH, 0, 0};
}

Grid OneRoomGrid() {
    return {kOneRoomTilePixels,   kOneRoomW,           kOneRoomH,         1, -kOneRoomPixelsW / 2,
            -kOneRoomPixelsH / 2, kOneRoomLeft + 0.8f, kOneRoomTop - 0.8f};
}

tbLayerWriter OneRoomLayers(f32 floorTop, uint32 colour) { return OneRoomLayers(OneRoomSolids(floorTop), colour, {}); }

tbLayerWriter OneRoomLayers(f32 floorTop, uint32 colour, const char* extraName,
                            const std::vector<tbLevelWriter::Shape>& extraSolids) {
    return OneRoomLayers(OneRoomSolids(floorTop), colour, {NamedSolids{extraName, extraSolids}});
}

tbLayerWriter OneRoomLayers(const std::vector<tbLevelWriter::Shape>& solids, uint32 colour,
                            const std::vector<NamedSolids>& more, bool wholeTiles) {
    Grid grid = OneRoomGrid();
    if (wholeTiles) grid.finestTilePixels = grid.tilePixels;
    tbLayerWriter w(kOneRoomTilePixels, kOneRoomW, kOneRoomH);
    const uint32 image = AddPlainTile(w, kOneRoomTilePixels, colour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(SolidLayer(grid, "PF", image, uv, solids, kOneRoomTile));
    for (const NamedSolids& layer : more) {
        w.AddLayer(SolidLayer(grid, layer.name.c_str(), image, uv, layer.solids, kOneRoomTile));
    }
    return w;
}

std::vector<tbLevelWriter::Shape> TwoRoomRects() {
    return {{-kOneRoomPixelsW * 3 / 2, -kOneRoomPixelsH / 2, kOneRoomPixelsW, kOneRoomPixelsH, 0, 0}, OneRoomRect()};
}

Grid TwoRoomGrid() {
    return {
        kOneRoomTilePixels,          kOneRoomW,         kOneRoomH, 2, -kOneRoomPixelsW * 3 / 2, -kOneRoomPixelsH / 2,
        kOneRoomLeft - 40.0f + 0.8f, kOneRoomTop - 0.8f};
}

bool WritePak(const std::string& folder, const char* pak, const char* levelPath, const tbLevelWriter& level,
              const char* layerPath, const tbLayerWriter& layers, std::string* error) {
    const std::vector<uint8> layerBytes = layers.Build(error);
    if (layerBytes.empty()) return false;
    tbPakWriter writer;
    return writer.AddFile(levelPath, level.Build(), false, error) &&
           writer.AddFile(layerPath, layerBytes, false, error) && writer.WriteFile(folder + "/" + pak, error);
}

}  // namespace tbSampleArena
