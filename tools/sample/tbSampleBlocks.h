#pragma once

#include <string>

class tbLayerWriter;
class tbLevelWriter;

/// The blocks and the tile objects of the sample data: a bundle for every block kind (drawn
/// from simple shapes, with every sequence the blocks play, their "defense_collision" box,
/// "attack_collision" boxes on the break frames and the "collision_off" flag on the last one),
/// the effect bundles they ask for, and the level gym's room that shows them: a spawn point for
/// every level block type, and over a "PF" tile layer of its own a breakable tile (its tile
/// mirrored), a bastion block, a column of three falling blocks, two falling tops of one group
/// and two layer launchers (one on a timer, one waiting for a hero).
namespace tbSampleBlocks {

constexpr const char* kTileLayer = "PF";
constexpr const char* kMoneyPoofPath = "effects/moneyPoof.anb";
constexpr const char* kPoofsPath = "effects/poofs.anb";
constexpr const char* kPurpleExplosionPath = "effects/explosionPurple.anb";
/// The colour of the gym's "PF" tiles (red in the lowest byte).
constexpr unsigned kTileColor = 0xff3060d0u;
/// The room's tile columns and rows are counted from its top-left tile.
constexpr int kFallingColumn = 14;
constexpr int kFallingTopRow = 2;
constexpr int kGroupedColumn = 17;
constexpr int kGroupedRow = 3;
constexpr int kBreakColumn = 2;
constexpr int kBreakRow = 2;
constexpr int kBastionColumn = 6;
constexpr int kBastionRow = 5;
constexpr int kTimedLauncherColumn = 21;
constexpr int kWaitingLauncherColumn = 23;
constexpr int kLauncherRow = 2;
/// The seconds the timed launcher waits.
constexpr float kLauncherTime = 2.0f;

/// The colour a block bundle is drawn in (red in the lowest byte); 0 for a path it does not
/// write.
unsigned BlockColor(const std::string& bundlePath);

/// Every block bundle and the effect bundles, under the data folder.
bool WriteBundles(const std::string& folder, std::string* error);

/// The "PF" layer of `rooms` rooms side by side (the gym's layout: rooms of 25 x 15 tiles of 16
/// pixels, the top-left tile centred at (left + 0.8, top - 0.8)), with its tiles in room `room`.
void AddLayer(tbLayerWriter& layers, unsigned rooms, unsigned room, float left, float top);

/// The room's spawn points: `left` is the room's left edge and `top` its top edge in units,
/// `floorY` the top of its floor.
void AddGymRoom(tbLevelWriter& level, float left, float top, float floorY);

/// The centre of a tile of the room, in units.
float TileX(float left, int column);
float TileY(float top, int row);

}  // namespace tbSampleBlocks
