#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The shield fighter's bundles of the sample data: the default fighter's body with every pose
/// in both its shield and shield-less variant, the tosses (a "throw" point on their middle
/// frame), the shoulder bashes and their recoveries, the punches ("motion" and "buffer" nodes,
/// a fifth frame), the block poses, and the thrown shield's own sequences with its
/// "world_collision_dizadi" box; and his parry effect.
namespace tbSampleShieldFighter {

constexpr const char* kBundle = "battle/btReriruVovade.anb";
constexpr const char* kParryBundle = "battle/parryVFXReriruVovade.anb";
/// The row of the versus character entry table that names the bundle (character index 5).
constexpr int kEntryRow = 4;

std::vector<uint8_t> FighterBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleShieldFighter
