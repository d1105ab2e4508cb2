#pragma once

#include <string>

#include "tbLevelWriter.h"

/// The town's small residents and merchants in the sample data: their bundles (the musician,
/// the shop signs and the witch's bell, the background rat, the relic merchant and the
/// alchemist's minions), the village's square where the bard, the signs, the rats and the shadow
/// kids live, the musician in the alchemist's village, the first relic course's end with its four
/// merchants and its door ("relic_1.pak", game state 132) and the opening tutorial's point.
namespace tbSampleTownResidents {

constexpr const char* kMusicianPath = "NPCs/vivavo.anb";
constexpr const char* kMerchantPath = "NPCs/relicGuy.anb";
constexpr const char* kRelicPak = "relic_1.pak";
constexpr const char* kRelicLevelPath = "levels/event/relic_1.lvb";
constexpr const char* kRelicLayerPath = "levels/event/relic_1.ltb";
/// The relic the course's merchants sell, by its item name.
constexpr const char* kRelicLoot = "horn";

/// The bard, two shop signs (one "WITCH"), two rats (one "TOP") and a sepia and a running kid,
/// spread around `centreX` on the ground at `groundY` (units).
void AddSquare(tbLevelWriter& w, float centreX, float groundY);
/// The musician at `x`, his spawn point naming song scroll 5.
void AddMusician(tbLevelWriter& w, float x, float groundY);
/// The opening tutorial's point at `x`.
void AddTutorial(tbLevelWriter& w, float x, float groundY);

/// Writes the bundles and the relic course's end under `folder`.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleTownResidents
