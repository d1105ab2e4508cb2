#pragma once

#include <string>

#include "core/tbTypes.h"

/// The versus story run's archives: "battle_adventure.pak" with the progression map (its three
/// looks), its borders and the VS background; "battle_target.pak"; and "battle_gameover.pak"
/// with the game-over title. Each piece is a plain block in a colour of its own.
namespace tbSampleBattleAdventure {

constexpr uint32 kMapColor = 0xff3a6a3au;
constexpr uint32 kVersusColor = 0xffa02020u;
constexpr uint32 kGameOverColor = 0xffe0e0e0u;

/// Writes the archives under the data folder.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleBattleAdventure
