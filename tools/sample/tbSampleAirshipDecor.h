#pragma once

#include <string>

#include "tbLevelWriter.h"

/// The airship's story objects and the first card house of the sample data. On the deck: the
/// markers of the hub's scenes ("hole_break1" to "hole_break4", "hole_noshake", "boat_idle",
/// "player_flyin"), two broken hull pieces, the spinner, the kitchen and armory tile, the three
/// war-room banners (INDEX 0 to 2) and the decor (bow, card boss, card flag stand, card trophy,
/// chain, hat-shop dirt and window, table). The card house ("levels/coreZova/zvk_w1_card_1",
/// state 36): four opponents' banners (INDEX 0 to 3), two table flags (one the final puzzle's,
/// INDEX 4) and the stampeding crowd with its gate layers "PF_L" and "PF_R", its colliders and
/// its start markers. One plain bundle of every sequence the objects play stands in for their
/// art, written under each bundle path they load.
namespace tbSampleAirshipDecor {

constexpr const char* kDecorBundle = "levels/tilesets/shipHub/animatedTiles/airshipDecor.anb";
constexpr const char* kCardHousePak = "zvk_w1_card_1.pak";
constexpr const char* kCardHouseLevelPath = "levels/coreZova/zvk_w1_card_1.lvb";
constexpr const char* kCardHouseLayerPath = "levels/coreZova/zvk_w1_card_1.ltb";

/// Adds the deck's markers and objects to the airship's level, its deck top at `floorTop`.
void AddToAirship(tbLevelWriter& level, float floorTop);

/// The bundles and the card house's level.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleAirshipDecor
