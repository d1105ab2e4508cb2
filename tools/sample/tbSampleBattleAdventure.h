#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"

/// The versus story run's archives: "battle_adventure.pak" with the map's level and tile layers
/// (and the Chinese scripts' pair of each), the progression map (its three looks), its borders
/// and the VS background; the map level's path onto the first marker; "battle_target.pak"; and "battle_gameover.pak"
/// with the game-over title. Each piece is a plain block in a colour of its own.
namespace tbSampleBattleAdventure {

constexpr const char* kLevelPath = "levels/battleMode/battle_characterSelect.lvb";
constexpr const char* kLayerPath = "levels/battleMode/battle_characterSelect.ltb";
constexpr const char* kLevelPathCHS = "levels/battleMode/battle_characterSelect_CHS.lvb";
constexpr const char* kLayerPathCHS = "levels/battleMode/battle_characterSelect_CHS.ltb";
constexpr const char* kLevelPathCHT = "levels/battleMode/battle_characterSelect_CHT.lvb";
constexpr const char* kLayerPathCHT = "levels/battleMode/battle_characterSelect_CHT.ltb";
/// The map's tile layers, in file order.
constexpr const char* kMapLayer = "MAP";
constexpr const char* kMapBackLayer = "MAPBG";

/// The path of the first step, onto marker 0: it rises this far above the straight line
/// halfway and comes down again.
constexpr const char* kFirstStepPath = "markerPath0";
constexpr float kFirstStepRise = 1.5f;

constexpr uint32 kMapColor = 0xff3a6a3au;
constexpr uint32 kVersusColor = 0xffa02020u;
/// Dark, so that the white question and answers read on it.
constexpr uint32 kGameOverColor = 0xff202060u;

/// The map's level and tile layers of each script, by path: the unlock reveal stands in front of
/// them too, from "battle_tally.pak". Empty (with `error` set) when they cannot be built.
std::vector<std::pair<const char*, std::vector<uint8>>> MapFiles(std::string* error);

/// Writes the archives under the data folder.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleBattleAdventure
