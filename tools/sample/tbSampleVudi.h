#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The alchemist's hub host and what her scenes show, drawn from simple shapes: her own bundle
/// with every gesture her scenes play, the chest merchant who springs out of the talking chest,
/// the potion pillars she rides, the coins her research gathers, and the end title of the campaign's last scene.
namespace tbSampleVudi {

/// The host: standing, walking, at her table, getting up and pulling the lever (the lever
/// sounds at its third frame), laughing, the research casts, the camp-fire gestures, the pillar
/// spin ("laughTurn") and her dance ("danceIntro" has the five frames the post-credits turn
/// steps through).
constexpr const char* kHostPath = "NPCs/devove.anb";
/// The chest merchant: "idle", "jump" and "bow".
constexpr const char* kMerchantPath = "NPCs/shadyMerchant.anb";
/// A potion pillar's pieces: "Cap", "shaftTop" and "shaft".
constexpr const char* kPillarPath = "levels/tilesets/only_village/animatedTiles/transitionPillar.anb";
/// A research coin: "idle".
constexpr const char* kCoinPath = "objects/devoveCoin.anb";
/// The end title: "theEnd".
constexpr const char* kEndPath = "levels/tilesets/dream_sequence/animatedTiles/theEnd.anb";
/// The host's size in pixels; her feet stand at the origin.
constexpr int32 kWidth = 14, kHeight = 26;

std::vector<uint8> BuildHost();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleVudi
