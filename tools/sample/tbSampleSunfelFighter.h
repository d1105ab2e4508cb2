#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The claw fighter's bundles of the sample data: the default fighter's body with his swipe
/// (its "motion", "buffer" and "cancel" frames), belly slide, slide bounce, both dives (the
/// attack dive's later frames "diving"), the dig-in (its last frame "move"), the two dig piles,
/// the pile exit, the Erupt's leap and landing, the dirt clods of his debris and both parry
/// attacks; and his parry effect.
namespace tbSampleSunfelFighter {

constexpr const char* kBundle = "battle/btSunfelRuzeze.anb";
constexpr const char* kParryBundle = "battle/parryVFXSunfelRuzeze.anb";
/// The row of the versus character entry table that names the bundle (character index 8).
constexpr int kEntryRow = 7;

std::vector<uint8_t> FighterBundle();
std::vector<uint8_t> ParryBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleSunfelFighter
