#pragma once

#include <string>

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

/// Writes every bundle under the data folder.
bool WriteBundles(const std::string& folder, std::string* error);

/// The gym's room of hazards: a floor of electric tiles, burners half a cycle apart and one lit
/// by weight, cauldrons with and without timing keys, a row of ten lava tiles and a goo step, a
/// lava drop, a goo ball and a bubble spawner's area; its left edge at `left` units and its
/// floor's top at `floorY`.
void AddGymRoom(tbLevelWriter& level, float left, float floorY);

}  // namespace tbSampleHazards
