#pragma once

#include <string>

#include "core/tbTypes.h"

/// The versus tally's stage in "battle_tally.pak": its level and tile layers, "menus/battleTally.anb" with the curtain,
/// the roof and each team's flag (plain and wide) and pedestal, "battle/victoryBG.anb" with the
/// two spotlight backdrops, and the claw fighter's celebrating moles. Each team's pieces take
/// that team's colour, so a frame read back tells the columns apart. The archive also holds the
/// story map's level and layers, which the unlock reveal stands in front of.
namespace tbSampleBattleTally {

constexpr const char* kLevelPath = "levels/battleMode/battle_tallyScreen.lvb";
constexpr const char* kLayerPath = "levels/battleMode/battle_tallyScreen.ltb";
constexpr const char* kStageLayer = "STAGE";

constexpr uint32 kCurtainColor = 0xff2020a0u;
constexpr uint32 kBackdropColor = 0xff60d0f0u;
constexpr uint32 kMoleColor = 0xff604020u;
constexpr const char* kMolesBundle = "battle/btSunfelRuzezeMoles.anb";

/// Writes the archive under the data folder.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleBattleTally
