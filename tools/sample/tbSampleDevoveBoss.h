#pragma once

#include <string>

/// The alchemist boss in the sample data, drawn from simple shapes: his bundle and its
/// body-swap copy with every sequence he plays (the "throw" point on the throw's third frame,
/// the "summon" point on the cane attack's fourth), his round-table figure, his bombs and the
/// "world_collision" boxes the boss, the bomb and the cane are built from. The scientist boss
/// beside him: his body, the bomb he holds and the science objects he rains down.
namespace tbSampleDevoveBoss {

constexpr const char* kBossPath = "enemies/ridizoZedove.anb";
constexpr const char* kSwapPath = "enemies/ridizoZedoveBSwap.anb";
constexpr const char* kEatingPath = "enemies/ridizoZedoveEating.anb";
constexpr const char* kEatingSwapPath = "enemies/ridizoZedoveEatingBSwap.anb";
constexpr const char* kBombPath = "objects/devoveBomb.anb";
constexpr const char* kZidevPath = "enemies/zidevBoss.anb";
constexpr const char* kZidevBombPath = "enemies/zidevBossBomb.anb";
constexpr const char* kScienceThingsPath = "enemies/zidevScienceThings.anb";

/// Every frame of the boss's sequences lasts this long.
constexpr float kFrameSeconds = 0.05f;
/// The frames of the throw (the vanish shows its burst on frame 3 and hides him on frame 5).
constexpr int kThrowFrames = 6;
/// The boss's body: half extents in units about a centre this high above the feet.
constexpr float kHalfX = 0.8f, kHalfY = 1.6f;
/// The scientist's kick lands on its fourth frame.
constexpr int kKickFrames = 5;
/// The science objects: one frame for each kind.
constexpr int kScienceKinds = 9;

bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleDevoveBoss
