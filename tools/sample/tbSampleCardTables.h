#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"

/// What a card match is played on: the five table pictures ("levels/card/table*.ltb", each with
/// the tile layers "bg", "light" and "dark" the match paints its board into), the cell frames
/// of the ordinary and the last table, the coin, the last table's stars and the tall banner
/// ribbon.
namespace tbSampleCardTables {

/// The table paths by table kind: wood, cinder citadel, hawfel, tower, cardia.
constexpr int32 kTableCount = 5;
extern const char* const kTablePaths[kTableCount];

std::vector<uint8> TableLayers(int32 kind, std::string* error);
/// The frame, coin and star bundles by path, for the card archives.
std::vector<std::pair<std::string, std::vector<uint8>>> Bundles();
/// "menus/textRibbonTall.anb": the banner's end bars and pieces for a tall text.
std::vector<uint8> TallRibbonBundle();
/// Writes the five tables and the tall ribbon into the data folder.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleCardTables
