#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The diving-suit fighter's bundles of the sample data: the default fighter's body with every
/// gun pose on the ground and in the air (the firing frame sets "shoot", all carry "gun_point"),
/// the gun's anchor poses, the bubble shot (its frames set "bubble", then "shoot"), the ground
/// slam's intro and impact, the pull-through's "moveFwd", both parry attacks, the anchor and its
/// chain link; the rolling coin of his slam; and his parry flare.
namespace tbSampleRirozudoFighter {

constexpr const char* kBundle = "battle/btRirozudoRuzeze.anb";
constexpr const char* kCoinBundle = "battle/btRirozudoRuzezeCoinShot.anb";
constexpr const char* kParryBundle = "battle/parryVFXRirozudoRuzeze.anb";
/// The row of the versus character entry table that names the bundle (character index 9).
constexpr int kEntryRow = 8;

std::vector<uint8_t> FighterBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleRirozudoFighter
