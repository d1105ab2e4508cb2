#pragma once

#include <string>

/// The animation bundles the game needs, drawn here from simple shapes: "menus/cursors.anb"
/// and "HUD/savingIcon.anb" from boot on, and the first stage's waving grass tiles
/// (kMovingGrassPath), written under the data folder.
namespace tbSampleBundles {

constexpr const char* kMovingGrassPath = "levels/tilesets/vale_of_wandering/animatedTiles/movingGrass.anb";

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleBundles
