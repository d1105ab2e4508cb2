#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The king's fighter bundle of the sample data: the default fighter's body with his shoulder
/// bash (start, run, stops, skid), roll, spin and cannonball spin, bomb-rat throw ("throw"
/// point), redirect pose, crying and throne taunts and the "crown" point his crown flies from,
/// and his parry fanfare.
namespace tbSampleZovaFighter {

constexpr const char* kBundle = "battle/btDoroDoduzu.anb";
constexpr const char* kParryBundle = "battle/parryVFXDoroDoduzu.anb";
/// The row of the versus character entry table that names the bundle (character index 4).
constexpr int kEntryRow = 3;

std::vector<uint8_t> FighterBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleZovaFighter
