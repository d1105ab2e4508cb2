#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The battle items' flying companions of the sample data: the Zuduraza and the attacker fairy
/// ("idle", "attack" and "throw", each of two frames or more) and the Zuduraza's bomb ball
/// ("ballIntro", "ballIdle", "ballFlash").
namespace tbSampleAttackerFairy {

constexpr const char* kZudurazaBundle = "battle/pickupZuduraza.anb";
constexpr const char* kFairyBundle = "battle/pickupAttackerFairy.anb";
constexpr const char* kBallBundle = "battle/pickupZudurazaBall.anb";
/// Each frame of the companions' sequences lasts this long.
constexpr float kFrameTime = 0.1f;

std::vector<uint8_t> CompanionBundle(uint32_t colour);
std::vector<uint8_t> BallBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleAttackerFairy
