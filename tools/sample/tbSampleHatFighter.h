#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The hat knight's fighter bundles of the sample data: the default fighter's body with both
/// forms' sequences (every base pose has its military twin), the cup, saucer, cane and javelin
/// moves with the nodes they read ("projectile", "buffer", "cancel"), the hat swap and the
/// gold-armour poses; the teacup and saucer, the javelin, the three orbiting hats and the
/// parry effect. The wall-kick spark is the effects writer's.
namespace tbSampleHatFighter {

constexpr const char* kBundle = "battle/btHatRuzeze.anb";
constexpr const char* kTeaCupBundle = "battle/btHatRuzezeTeaCup.anb";
constexpr const char* kJavelinBundle = "battle/btHatRuzezeJavelin.anb";
constexpr const char* kParryBundle = "battle/parryVFXHatRuzeze.anb";
/// The row of the versus character entry table that names the bundle (character index 15).
constexpr int kEntryRow = 14;

std::vector<uint8_t> FighterBundle();
std::vector<uint8_t> TeaCupBundle();
std::vector<uint8_t> JavelinBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleHatFighter
