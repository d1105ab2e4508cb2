#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"

/// What the boss arenas of the sample data share: one plain tile image, tile layers filled
/// wherever a tile's centre lies inside the level's solid boxes, and points that stay for the
/// whole level.
namespace tbSampleArena {

/// The tile grid of an arena: its rooms side by side, their top-left corner in pixels, and the
/// layers' origin in units.
struct Grid {
    uint32 tilePixels;
    uint32 roomW, roomH;
    uint32 roomsAcross;
    int32 leftPixels, topPixels;
    f32 originX, originY;
    /// The finest tile, in pixels, that its layers are laid at where a box's edge falls inside a
    /// tile: a quarter of the usual 16 (0.4 units, an edge drawn within 0.2 units of its box). The
    /// levels whose objects lift tiles of the usual size out of a layer (a block that breaks or
    /// falls), which would lift only a corner of a finer one, keep `tilePixels`; those whose
    /// rooms are full of layers take half, or their tiles overflow the layers' vertex buffers.
    uint32 finestTilePixels = 4;
};

/// The depth of tile layers that the hero walks past (ladders, doorways): a smaller depth is
/// nearer the viewer and a hero's sprite draws at 5, so these stand behind him and before the
/// far backgrounds.
constexpr f32 kBehindHeroDepth = 10.0f;

/// A square tile image of one colour, compressed.
uint32 AddPlainTile(tbLayerWriter& w, uint32 tilePixels, uint32 colour);

/// A palette-indexed tile image: its palette of `colour` and, unless `swapColour` is 0, a swap
/// palette 1 of `swapColour` (what a layer's palette swap 1 shows).
uint32 AddIndexedTile(tbLayerWriter& w, uint32 tilePixels, uint32 colour, uint32 swapColour = 0);
/// The same with a palette for each colour: palette swap n shows colours[n].
uint32 AddSwappedTile(tbLayerWriter& w, uint32 tilePixels, const std::vector<uint32>& colours);

/// A layer whose tile `tile` fills every cell whose centre lies inside one of `solids`; with
/// no solids the layer is empty. Its cells are the grid's tiles, or halves or quarters of them
/// where the boxes' edges need it, so that what is drawn ends where the boxes end (the file then
/// takes the finer tile for all its layers).
tbLayerWriter::Layer SolidLayer(const Grid& grid, const char* name, uint32 image, uint32 uv,
                                const std::vector<tbLevelWriter::Shape>& solids, uint16 tile, f32 depth = 0.0f);

/// The colour and depth of the plain backdrop the arenas without a scenery of their own show
/// behind everything, light enough that the dark figures stand out against it.
constexpr uint32 kBackdropColour = 0xFFB89C8Cu;
constexpr f32 kBackdropDepth = 50.0f;
/// A "BG" layer that fills every cell of `grid` with a tile of kBackdropColour (added to `w`).
tbLayerWriter::Layer BackdropLayer(tbLayerWriter& w, const Grid& grid, uint32 uv, uint16 tile);

/// The floor (2.4 deep, its top at `floorTop`) and the two walls (1.6 wide, from the floor up
/// to `top`) of an arena that spans x = `left` to -`left`.
std::vector<tbLevelWriter::Shape> WalledFloor(f32 left, f32 top, f32 floorTop);

/// The one-room arena many bosses share: 25 x 15 tiles of 16 pixels (40 x 24 units) centred on
/// the origin, walled on both sides, its floor's top at `floorTop`: the solids, the room's pixel
/// rectangle and its "PF" tile layer of one colour.
std::vector<tbLevelWriter::Shape> OneRoomSolids(f32 floorTop);
tbLevelWriter::Shape OneRoomRect();
/// The room's tile grid, for layers a writer adds to its `OneRoomLayers`.
Grid OneRoomGrid();
tbLayerWriter OneRoomLayers(f32 floorTop, uint32 colour);
/// The same room's layers with the "PF" layer filled over `solids` instead and further tile
/// layers of that colour, each filled where its own boxes lie.
struct NamedSolids {
    std::string name;
    std::vector<tbLevelWriter::Shape> solids;
};
tbLayerWriter OneRoomLayers(const std::vector<tbLevelWriter::Shape>& solids, uint32 colour,
                            const std::vector<NamedSolids>& more, bool wholeTiles = false);

/// The one-room arena with a second room of its size left of it, the way its hero comes in (40 x
/// 24 units from x -60 to -20): both rooms' pixel rectangles, left first, and their tile grid.
std::vector<tbLevelWriter::Shape> TwoRoomRects();
Grid TwoRoomGrid();
/// The same with a second tile layer `extraName` over `extraSolids` (a door, a wall that moves).
tbLayerWriter OneRoomLayers(f32 floorTop, uint32 colour, const char* extraName,
                            const std::vector<tbLevelWriter::Shape>& extraSolids);

/// The point in the level's permanent mode: it is spawned once and never culled.
tbLevelWriter::SpawnPoint Permanent(tbLevelWriter::SpawnPoint point);

/// The opening every arena level shares: its "ground" collision, the further collision layers
/// in their order, its "rooms" (pixel rectangles), and the hero's permanent spawn point with the
/// "player_start" marker, both at (`startX`, `startY`). The arena's own points follow the hero's.
tbLevelWriter ArenaLevel(const std::vector<tbLevelWriter::Shape>& ground,
                         const std::vector<tbLevelWriter::CollisionLayer>& layers,
                         const std::vector<tbLevelWriter::Shape>& rooms, f32 startX, f32 startY);

/// The challenge point of an arena played as the challenge `state` (its GAMESTATE_ name): its
/// rules ask for the boss beaten by `player` ("DVK", "DDVK" or "ZVK"). It stands where
/// `ArenaLevel` stands the hero, since the challenge moves the hero's start onto it.
tbLevelWriter::SpawnPoint BossChallengePoint(const char* state, const char* player, f32 startX, f32 startY);

/// The exit warp of an encounter fought in an arena, standing on the floor whose top is at
/// `floorTop` with its middle at `x`: it opens once the encounter's foes are down.
tbLevelWriter::SpawnPoint EncounterExit(f32 x, f32 floorTop);
/// Where an arena's encounter exit stands: by the left wall, behind the hero's start.
constexpr f32 kEncounterExitX = -16.8f;

/// Writes an arena's archive `folder`/`pak` holding its level at `levelPath` and its layers,
/// built now, at `layerPath`; false with `error` set when a part cannot be built or written.
bool WritePak(const std::string& folder, const char* pak, const char* levelPath, const tbLevelWriter& level,
              const char* layerPath, const tbLayerWriter& layers, std::string* error);

}  // namespace tbSampleArena
