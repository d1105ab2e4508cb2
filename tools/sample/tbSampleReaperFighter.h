#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The reaper's fighter bundle of the sample data: the default fighter's body with his slash,
/// sickle throw ("projectile" and "projectile_point"), hover, dash slash with its aiming poses,
/// spin and landing, wall climb ("climb", "offWall", "aerial") and vault, locket sit, cloak and
/// scythe spin; the dash-slash highlight in both art sets, his sickle and his parry effects.
namespace tbSampleReaperFighter {

constexpr const char* kBundle = "battle/btDaveravEruzar.anb";
constexpr const char* kSickleBundle = "battle/btDaveravEruzarThrowingScythe.anb";
constexpr const char* kGlowBundle = "battle/btDashSlashableGlow.anb";
constexpr const char* kGlowBundleAlt = "battle/btDashSlashableGlowJS.anb";
constexpr const char* kParryBundle = "battle/parryVFXDaveravEruzar.anb";
constexpr const char* kParryBundleAlt = "battle/parryVFXDaveravEruzarJS.anb";
/// The row of the versus character entry table that names the bundle (character index 3).
constexpr int kEntryRow = 2;
/// Frames of "wallClimb": the hands pull on 2-5, let go on 6-7, kick off from 8.
constexpr int kWallClimbFrames = 10;

std::vector<uint8_t> FighterBundle();
std::vector<uint8_t> GlowBundle(bool alternate);
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleReaperFighter
