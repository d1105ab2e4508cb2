#pragma once

#include <string>
#include <utility>
#include <vector>

/// The versus texts a player reads to learn the game: the roulette rules' names and what each
/// does to the match, the battle items' names and effects, and every fighter's moves. Rows of
/// "loctext/menus.stb" (key, English text).
namespace tbSampleVersusTexts {

std::vector<std::pair<std::string, std::string>> RuleRows();
std::vector<std::pair<std::string, std::string>> ItemRows();
/// The name and description keys of the move table; the button keys are the menus' own.
std::vector<std::pair<std::string, std::string>> MoveRows();

}  // namespace tbSampleVersusTexts
