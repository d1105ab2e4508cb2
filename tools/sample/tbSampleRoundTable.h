#pragma once

#include <string>

/// The round-table arena's bundles of the sample data, drawn from simple shapes: the spool and
/// its chain links ("spool", "loop", "end") and the first hero boss seated at the table (the
/// body-swap entry 3 bundle: "idle", "timeOut", "react", "hangOn" with the hands and feet the
/// chain hangs by), and the arena at GAMESTATE_TOWER_OF_END_3's level path: a room of 40 x 24
/// units with the way out to a second room on the right, the layers "PF", "PF2" (the table's
/// platforms), "devedidl" (the reaper boss's platforms) and "waterl", the collision layers
/// "water2", "collision_hard2" and "collision_hard4", the hero on the left and the arena's
/// spawn point (type 130) in the middle.
namespace tbSampleRoundTable {

constexpr const char* kSpoolPath = "objects/towerSpool.anb";
constexpr const char* kSeatedHeroPath = "enemies/gorvinRuzezeEating.anb";
/// The hanging pose's nodes in pixels from the feet (y up): the hands above the head.
constexpr float kHandsX = 0.0f, kHandsY = 40.0f;
constexpr float kFeetX = 0.0f, kFeetY = 0.0f;
constexpr const char* kArenaPak = "towerOfEnd3.pak";
constexpr const char* kArenaLevelPath = "levels/core/towerOfEnd3.lvb";
constexpr const char* kArenaLayerPath = "levels/core/towerOfEnd3.ltb";
constexpr const char* kArenaV2Pak = "towerOfEnd3_v2.pak";
constexpr const char* kArenaV2LevelPath = "levels/core_v2/towerOfEnd3_v2.lvb";
constexpr const char* kArenaV2LayerPath = "levels/core_v2/towerOfEnd3_v2.ltb";
constexpr unsigned short kArenaType = 130;
/// World units: the floor's top and the hero's start.
constexpr float kFloorTop = -9.6f;
constexpr float kStartX = -12.0f;
/// The length in seconds of every frame.
constexpr float kFrameSeconds = 0.1f;

bool Write(const std::string& folder, std::string* error);

/// The seated bundle alone, for fixtures that seat bosses of their own.
bool WriteSeatBundle(const std::string& path, std::string* error);

}  // namespace tbSampleRoundTable
