#pragma once

#include <string>

/// The props of the ending scenes in the sample data, drawn from simple shapes with every
/// sequence their actors play: the tossed coin, money sack and key (the fishing bomb is the
/// alchemist's own), the reaper transformed by his camp fire, the gearwork spire's clockwork
/// walker, wind-up rat, flying knife and rocket knife, the spire's curtain, claw, blade, sword
/// machine and tip assembler tiles, and the village's windows and mirror cracks.
namespace tbSampleEndingProps {

constexpr const char* kCoinPath = "effects/coinFlip.anb";
constexpr const char* kSackPath = "enemies/rirozudoRuzezeEndingDevedid.anb";
constexpr const char* kKeyPath = "objects/hedgePupilKey.anb";
/// The reaper transformed by the camp fire of his ending dream.
constexpr const char* kReaperEndingPath = "enemies/daveravEruzarEndingDDVK.anb";
constexpr const char* kWalkerPath = "NPCs/nafonClockwork.anb";
constexpr const char* kRatPath = "enemies/ratEndingDevedid.anb";
constexpr const char* kKnifePath = "enemies/sineKnifeEndingDevedid.anb";
constexpr const char* kRocketKnifePath = "enemies/sineKnife.anb";
/// One bundle for the spire's three tiles; each tile plays its own sequences of it.
constexpr const char* kSpireTilesPath = "objects/gearworkSpireTiles.anb";

/// The knife's "bottomCut", which it plays once before its tip shows: 3 frames of 0.1 s.
constexpr float kKnifeCutSeconds = 0.3f;

bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleEndingProps
