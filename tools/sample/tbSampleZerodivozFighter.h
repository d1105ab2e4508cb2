#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The shield-and-thrust knight's bundles of the sample data: the default fighter's body with
/// his thrusts (the flurry's strikes set "motion", its last "fall"), the down thrust, the throws
/// (setting "projectile" at the "anchor_throw" point), the shield poses paired with the plain
/// ones, the upward blocks, the recoil, the shield parry and both parry attacks; his anchor in its
/// plain and dragon forms.
namespace tbSampleZerodivozFighter {

constexpr const char* kBundle = "battle/btZerodivoz.anb";
constexpr const char* kAnchorBundle = "battle/anchorProjectile.anb";
constexpr const char* kDragonAnchorBundle = "battle/anchorProjectileDrg.anb";
constexpr const char* kParryBundle = "battle/parryVFXZeroDivoz.anb";
/// The row of the versus character entry table that names the bundle (character index 19).
constexpr int kEntryRow = 18;

std::vector<uint8_t> FighterBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleZerodivozFighter
