#pragma once

#include "core/tbTypes.h"

class tbTexture;

/// The looks of the camp-fire scenes' figures: each a body-swap character whose bundle follows
/// the first player's body setting, and the hero in the palette of the armour he wears.
namespace CampfireLooks {

/// Rows of the body-swap table.
enum Kind : int32 { kKind_Hero = 0, kKind_Walker = 16, kKind_Carrier = 21 };

/// The bundle of the kind for player 0.
const char* Bundle(Kind kind);
/// The first hero's palette for the slot's armour, for player 0; null without a palette manager.
const tbTexture* HeroPalette();

}  // namespace CampfireLooks
