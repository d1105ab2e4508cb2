#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The pumbis's bundles of the sample data: the fighter (the default fighter's body with its
/// throws and their "throw" node, trip, freak-out run, tank poses and the no-wrench variants,
/// and the spinning wrench), the trundle cog tank with its treads and fire, the light bulb over
/// its head and its parry effect.
namespace tbSamplePumbisFighter {

constexpr const char* kBundle = "battle/btZidizoDovazu.anb";
constexpr const char* kGearBundle = "battle/btZidizoDovazuTrundleCog.anb";
constexpr const char* kBulbBundle = "battle/btZidizoDovazuBulb.anb";
constexpr const char* kParryBundle = "battle/parryVFXZidizoDovazu.anb";
/// The row of the versus character entry table that names the bundle (character index 11).
constexpr int kEntryRow = 10;

std::vector<uint8_t> FighterBundle();
std::vector<uint8_t> GearBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSamplePumbisFighter
