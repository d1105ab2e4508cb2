#pragma once

#include <string>

#include "core/tbTypes.h"

/// The part of the sample data that the game's asset manager opens at boot: the global
/// archive with every palette image and the speaker tables, the localized text archives and
/// the archives of the menu states.
namespace tbSampleAssets {

/// Colour `i` of the global palette; palette n holds colours n .. n + 7 (counted modulo 15), so
/// a sprite drawn in these colours is recoloured by every palette that holds them.
uint32 PaletteColour(int i);
/// Entry `entry` of the row the sample data writes for palette `index`: palettes that share one
/// image show the row of the first of them.
uint32 PaletteRowColour(int index, int entry);

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleAssets
