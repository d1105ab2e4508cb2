#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The lightning sorcerer's fighter bundles of the sample data: the default fighter's body with
/// his combo, swipe, strike, teleport and robed sequences and the nodes they read ("buffer",
/// "motion", "cancel", "robe_off"), his lightning ball, waves and teleport flash, and the
/// teleport ball. The teleport's landing spark is the effects writer's.
namespace tbSampleBoltFighter {

constexpr const char* kBundle = "battle/btBolt.anb";
constexpr const char* kTeleportBallBundle = "battle/btBoltTeleportBall.anb";
/// The row of the versus character entry table that names the bundle (character index 16).
constexpr int kEntryRow = 15;

std::vector<uint8_t> FighterBundle();
std::vector<uint8_t> TeleportBallBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleBoltFighter
