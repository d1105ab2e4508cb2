#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The tospel fighter's bundles of the sample data: the default fighter's body with both
/// forms' sequences (the sword, claw and bow moves with the "pass", "decel", "projectile" and
/// "reload" nodes they read, the transformations and the blob's poses), his two arrows and the
/// sparks they end in; the teleport platform and the parry flare.
namespace tbSampleTospelFighter {

constexpr const char* kBundle = "battle/btTospel.anb";
constexpr const char* kPlatformBundle = "battle/btTeleportPlatform.anb";
constexpr const char* kParryBundle = "battle/parryVFXTospel.anb";
/// The row of the versus character entry table that names the bundle (character index 20).
constexpr int kEntryRow = 19;

std::vector<uint8_t> FighterBundle();
std::vector<uint8_t> PlatformBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleTospelFighter
