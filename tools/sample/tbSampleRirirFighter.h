#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The boomerang fighter's bundles of the sample data: the default fighter's body with his
/// throw (its "throw2" hand), recall (its "recall" frame), tornado on the ground and in the
/// air, dive kick with its landing and bounce, forward jump and rise, his boomerang's spin and
/// its dropped pose (its body the "world_collision_boom" box); and the fire his parry rings
/// himself with (the boss's summoned flame, where the versus battle loads it).
namespace tbSampleRirirFighter {

constexpr const char* kBundle = "battle/btRirir.anb";
constexpr const char* kFireBundle = "battle/ririrFire.anb";
/// The row of the versus character entry table that names the bundle (character index 14).
constexpr int kEntryRow = 13;

std::vector<uint8_t> FighterBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleRirirFighter
