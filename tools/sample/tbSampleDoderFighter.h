#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The dark digging knight's bundles of the sample data: the default fighter's body with his dig
/// slash, dark wave swing (its middle frame sets "proj_fire") and the ball it throws, the dodging
/// hop, the dive's wind-up and drop, the stone strike's dig, the charge pose, both parry attacks,
/// the clod he kicks and the spark his ball leaves on contact; and his parry flare.
namespace tbSampleDoderFighter {

constexpr const char* kBundle = "battle/btDoderUvedir.anb";
constexpr const char* kParryBundle = "battle/parryVFXDoderUvedir.anb";
/// The row of the versus character entry table that names the bundle (character index 6).
constexpr int kEntryRow = 5;

std::vector<uint8_t> FighterBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleDoderFighter
