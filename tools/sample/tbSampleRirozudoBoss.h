#pragma once

#include <string>

/// The rirozudo boss and its pieces in the sample data, drawn from simple shapes: the knight's
/// bundle (and its swapped, diving and swapped table looks; the tower writes the plain table look) with every sequence the fight plays and the
/// nodes it throws from, the coin, the coin wave, the vortex chest, the bubble diamond in both
/// looks, and the sand puff (the hero's writer makes the coin poof and the thrown anchor).
namespace tbSampleRirozudoBoss {

constexpr const char* kBossPath = "enemies/rirozudoRuzeze.anb";
constexpr const char* kBossLooks[] = {"enemies/rirozudoRuzeze.anb", "enemies/rirozudoRuzezeBSwap.anb",
                                      "enemies/rirozudoRuzezeEX.anb", "enemies/rirozudoRuzezeEatingBSwap.anb"};
/// The length in seconds of every frame.
constexpr float kFrameSeconds = 0.05f;
/// Frames of the sequences that play once; the shot, throw and toss frame is the second.
constexpr int kOnceFrames = 4;
constexpr int kActionFrame = 1;
/// The knight's body box in pixels (half sizes), and the hand the anchor and diamonds leave.
constexpr float kBodyHalfX = 10.0f, kBodyHalfY = 14.0f;
constexpr float kGunX = 12.0f, kGunY = 18.0f;
/// The anchor head's box in pixels (half size).
constexpr float kAnchorHalf = 6.0f;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleRirozudoBoss
