#pragma once

#include "core/tbTypes.h"
#include <string>
#include <vector>

/// The guest heroes' bundles: the rider on its bike, the rappeller on its rope and the three
/// guests' own looks, with the fighting moves of the third.
namespace tbSampleGuestHeroes {

constexpr const char* kRiderPath = "enemies/zareSpeederBike.anb";
constexpr const char* kRappellerPath = "enemies/zareRappelling.anb";
constexpr const char* kVurlBattlePath = "enemies/vurlBattle.anb";
constexpr const char* kHeroPaths[] = {"enemies/quibb.anb", "enemies/grobble.anb", "enemies/vurl.anb"};

std::vector<uint8> RiderBundle();
std::vector<uint8> RappellerBundle();
/// Guest `hero` (0 to 2) off the rope.
std::vector<uint8> HeroBundle(int hero);

/// Writes every bundle under `folder` (its "enemies" folder made when missing).
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleGuestHeroes
