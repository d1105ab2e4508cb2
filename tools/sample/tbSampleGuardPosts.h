#pragma once

#include <string>

/// The guards' rooms of the sample data. The Hall of Laurels (GAMESTATE_HALL_OF_LAURELS): its
/// guard at the entrance, the wall ("trapDoor" tiles, "collision_hard1" body) held up over the
/// way until the hero is walked past it and dropped behind him, the "PF", "PF_BG", "BG" and
/// "ghostDoors" layers the hall switches, and a guard who leaps in and speaks once the run has
/// begun. The PassBy arena's gate (GAMESTATE_SP_ARENA): the pass master with the trap door under
/// the spot where he greets the hero, and Divozevo, who keeps trespassers out of the way behind
/// him.
namespace tbSampleGuardPosts {

constexpr const char* kHallPak = "hall_of_laurels.pak";
constexpr const char* kHallLevelPath = "levels/event/hall_of_laurels.lvb";
constexpr const char* kHallLayerPath = "levels/event/hall_of_laurels.ltb";
constexpr const char* kArenaPak = "sp_arena.pak";
constexpr const char* kArenaLevelPath = "levels/event/sp_arena.lvb";
constexpr const char* kArenaLayerPath = "levels/event/sp_arena.ltb";

/// World units; both rooms are 40 x 24 around the origin.
constexpr float kFloorTop = -9.6f;
constexpr float kHallStartX = -16.0f, kHallGuardX = -12.0f;
/// The wall's span; where the level places it, it stands on the floor, kWallHeight high.
constexpr float kWallLeft = -2.4f, kWallRight = -0.8f, kWallHeight = 6.4f;
constexpr float kHallEnemyX = 12.0f;
constexpr float kArenaStartX = -4.0f, kPassMasterX = -10.0f, kGateGuardX = 6.0f;
/// The trap door in the floor under the pass master's greeting spot.
constexpr float kTrapLeft = -16.6f, kTrapRight = -13.4f;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleGuardPosts
