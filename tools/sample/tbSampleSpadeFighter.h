#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The spade knight's bundles of the sample data: the default fighter's body with his dig slash
/// (five frames; the third opens the scoop), the down thrust and its landing, the dash's three
/// poses and the skid, the jump wind-up, the wall hit, the kick (its second frame kicks the
/// snowball out with "projectile") and its dust, the second taunt and both parry attacks; and
/// his snowball rolling and bursting, with its body box.
namespace tbSampleSpadeFighter {

constexpr const char* kBundle = "battle/btVezadIzivav.anb";
constexpr const char* kSnowballBundle = "battle/btVezadIzivavSnowball.anb";
/// The row of the versus character entry table that names the bundle (character index 10).
constexpr int kEntryRow = 9;

std::vector<uint8_t> FighterBundle();
std::vector<uint8_t> SnowballBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleSpadeFighter
