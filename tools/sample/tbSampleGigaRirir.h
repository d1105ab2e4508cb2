#pragma once

#include <string>

/// The giant acolyte in the sample data, drawn from simple shapes: "enemies/gigaRirir.anb" with
/// every sequence of his body, his attacks and his three shots. The body carries its collision
/// box, the lantern's launch point, the two chest guns and, while he points, the finger's
/// flame point with its angle; "effects/railForm.anb", the sparks of his course; and the
/// outro's flames and small acolyte.
namespace tbSampleGigaRirir {

constexpr const char* kBundlePath = "enemies/gigaRirir.anb";
/// The sparks of a rail piece coming into view: "top" and "bottom".
constexpr const char* kRailFormPath = "effects/railForm.anb";
/// The redemption's flames: "fireball", "intro", "idle" (three frames), "sparks", "dissipate",
/// and the small acolyte's "ririr" and "ririrOutro".
constexpr const char* kRedemptionPath = "effects/redemptionFlames.anb";
/// The small acolyte of the outro: "passedOutFall", "passedOut", "passedOutLookUp",
/// "passedOutLifted" (once) and "passedOutHeld".
constexpr const char* kPassedOutPath = "NPCs/ririrPassedOut.anb";
constexpr float kFrameSeconds = 0.05f;
/// Half the height of the body's collision box in world units.
constexpr float kBodyHalfHeight = 7.0f;
/// Frames of the sequences that play once.
constexpr int kOnceFrames = 4;
/// Node points in pixels (the anim reads them x 0.1).
constexpr float kHeadX = -24.0f, kHeadY = 120.0f;
constexpr float kChestX = 20.0f, kChestY = 80.0f;
constexpr float kFingerX = -48.0f, kFingerY = 64.0f;
/// The finger's angle in radians (0 points up; the flames leave along (sin -a, cos -a)).
constexpr float kFingerAngle = 2.5f;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleGigaRirir
