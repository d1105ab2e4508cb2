#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The digging fighter's bundles of the sample data: the default fighter's body with his dig
/// slash, down thrust, charge slash (its last frame sets "land"), ember baton shot (the
/// "projectile" point on its middle frame) and fizzle, and both parry attacks; and his parry
/// effect. His flare is the versus fire ball of the shooters' writer.
namespace tbSampleGorvinFighter {

constexpr const char* kBundle = "battle/btGorvinRuzeze.anb";
constexpr const char* kParryBundle = "battle/parryVFXGorvinRuzeze.anb";
/// The row of the versus character entry table that names the bundle (character index 1).
constexpr int kEntryRow = 0;

std::vector<uint8_t> FighterBundle();
std::vector<uint8_t> ParryBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleGorvinFighter
