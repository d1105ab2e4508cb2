#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The dark boomerang knight's fighter bundle of the sample data: the default fighter's body
/// with his throws ("throw" node), pulse, slashes, dive kick, teleport, flame and wall grab, his
/// boomerang ("world_collision_boom") with its pulse and beams, and his parry effect.
namespace tbSampleRiririFighter {

constexpr const char* kBundle = "battle/btDarkRirir.anb";
constexpr const char* kParryBundle = "battle/parryVFXDarkRirir.anb";
/// The row of the versus character entry table that names the bundle (character index 18).
constexpr int kEntryRow = 17;

std::vector<uint8_t> FighterBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleRiririFighter
