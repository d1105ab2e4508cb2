#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The flying rapier fighter's bundle of the sample data: the default fighter's body with his
/// lunge's intro, hold, thrust and outro on the ground and in the air, the fan's blows (a
/// "fan_pos" point before him), the dive kick and both parry attacks. The ground intro lasts past
/// the charge time, the air intro not.
namespace tbSampleRapierFighter {

constexpr const char* kBundle = "battle/btZadorazirOdader.anb";
/// The sparkle on his blade when a lunge's charge completes.
constexpr const char* kGleamBundle = "effects/gleamSparkle.anb";
constexpr const char* kParryBundle = "battle/parryVFXZadorazirOdader.anb";
/// The row of the versus character entry table that names the bundle (character index 7).
constexpr int kEntryRow = 6;

std::vector<uint8_t> FighterBundle();
std::vector<uint8_t> GleamBundle();
/// His parry's flash, and the gleam's rings: a sequence "idle" of three rings.
std::vector<uint8_t> RingBundle(int size);
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleRapierFighter
