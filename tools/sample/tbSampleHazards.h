#pragma once

#include <string>

class tbLayerWriter;
class tbLevelWriter;

/// The hazards of the sample data: the electric tile, the burner, the drop cauldron, the lava pool's eleven tiles, the lava drip and the goo ball, drawn from simple shapes
/// with the sequences and boxes the objects play and read, and the level gym's room that shows
/// them.
namespace tbSampleHazards {

constexpr const char* kElectricTilePath = "objects/electricTile.anb";
constexpr const char* kBurnerPath = "objects/burner.anb";
constexpr const char* kCauldronPath = "objects/cauldron.anb";
constexpr const char* kLavaDripPath = "objects/lavaDrip.anb";
constexpr const char* kGooDripPath = "objects/gooDrip.anb";
constexpr const char* kBattleGooDripPath = "battle/gooDrip.anb";
constexpr const char* kLavaPoolPath = "levels/tilesets/cinder_citadel/animatedTiles/lavaPool.anb";

/// The crushing wall of the gym's room: its tile layer, its collision layer (a moving character
/// box) and the path it runs up and down.
constexpr const char* kCrushLayer = "PF_CRUSH";
constexpr const char* kCrushCollision = "crush_wall";
constexpr const char* kCrushPath = "crush_path";
constexpr unsigned kCrushColor = 0xff5070a0u;

/// Writes every bundle under the data folder.
bool WriteBundles(const std::string& folder, std::string* error);

/// The gym's room of hazards: a floor of electric tiles, burners half a cycle apart and one lit
/// by weight, cauldrons with and without timing keys, a row of ten lava tiles and a goo step, a
/// lava drop, a goo ball, a bubble spawner's area and a crushing wall that comes down from the
/// ceiling to just above the floor and back; its left edge at `left` units and its floor's top
/// at `floorY`.
void AddGymRoom(tbLevelWriter& level, float left, float floorY);

/// The crushing wall's tile layer, drawn in room `room` of `rooms` (room 0's top left at
/// `left`, `top` units).
void AddLayers(tbLayerWriter& layers, unsigned rooms, unsigned room, float left, float top);

}  // namespace tbSampleHazards
