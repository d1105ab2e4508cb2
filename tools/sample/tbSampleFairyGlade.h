#pragma once

#include <string>

/// The fairy glade of the king campaign (GAMESTATE_ZVK_WORLD3_FAIRY_GLADE): one walled meadow
/// with the fairy godmother ("fairyGlade") in the middle, three level fairies ("sunfel", "radar"
/// and "bolt") roaming over it for the king to catch, the "PF" floor and the two flower podiums
/// "FlowerPodiumPF" and "FlowerPodiumPFBG" that rise out of the ground behind her when a fairy
/// is chosen.
namespace tbSampleFairyGlade {

constexpr const char* kPak = "zvk_w3_fairy_glade.pak";
constexpr const char* kLevelPath = "levels/coreZova/zvk_w3_fairy_glade.lvb";
constexpr const char* kLayerPath = "levels/coreZova/zvk_w3_fairy_glade.ltb";

/// World units: the meadow spans x -20 to 20, its top at kFloorTop.
constexpr float kFloorTop = -9.6f;
constexpr float kStartX = -16.0f, kGodmotherX = 6.0f;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleFairyGlade
