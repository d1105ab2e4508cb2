#pragma once

#include <string>

#include "tbLevelWriter.h"

/// The airship's story objects and the first card house of the sample data. On the deck: the
/// markers of the hub's scenes ("hole_break1" to "hole_break4", "hole_noshake", "boat_idle",
/// "player_flyin"), two broken hull pieces, the spinner, the kitchen and armory tile, the three
/// war-room banners (INDEX 0 to 2) and the decor (bow, card boss, card flag stand, card trophy,
/// chain, hat-shop dirt and window, table). For the first card house (written with its level by
/// tbSampleCardHouse): four opponents' banners (INDEX 0 to 3), two table flags (one the final
/// puzzle's, INDEX 4) and the stampeding crowd with its start markers. One plain bundle of every sequence the objects play stands in for their
/// art, written under each bundle path they load.
namespace tbSampleAirshipDecor {

constexpr const char* kDecorBundle = "levels/tilesets/shipHub/animatedTiles/airshipDecor.anb";

/// Adds the deck's markers and objects to the airship's level, its deck top at `floorTop`.
void AddToAirship(tbLevelWriter& level, float floorTop);

/// Adds the card house's banners, table flags, crowd and crowd markers to its level, the hall
/// spanning x `left` to -`left` with its floor's top at `floorTop`.
void AddToCardHouse(tbLevelWriter& level, float left, float floorTop);

/// The deck's and the card house's bundles.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleAirshipDecor
