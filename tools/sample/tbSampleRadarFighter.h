#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The whip fighter's bundles of the sample data: the default fighter's body with his lashes
/// (carrying "whip_point"), the drop and its landing, the power-up, the grapple (its throw sets
/// "ring"), the swing (its middle sets "bounce"), the ball and its stops, both parry attacks and
/// the whip's segment; the hook, the lightning bolts, the spinning shock wave and his parry flare.
namespace tbSampleRadarFighter {

constexpr const char* kBundle = "battle/btRadar.anb";
constexpr const char* kHookBundle = "battle/btRadarHook.anb";
constexpr const char* kBoltBundle = "battle/btRadarLightningBolt.anb";
constexpr const char* kSpinBundle = "effects/spinAttackProjectile.anb";
constexpr const char* kParryBundle = "battle/parryVFXRadar.anb";
/// The row of the versus character entry table that names the bundle (character index 13).
constexpr int kEntryRow = 12;

std::vector<uint8_t> FighterBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleRadarFighter
