#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The cast of the ending levels: one small figure that holds every sequence the ending scenes
/// ask of their cast, so that each scene can be played through to its last step. Each sequence
/// runs four frames of 0.1 s unless listed longer; "searchChest" runs 24 frames of 0.05 s (the
/// rummage shakes at its twentieth); "whistle" and "timeOut" send notes on every frame and a
/// beat on every other one; every frame holds the "potion_point" and "note_point" nodes, and
/// frame `kThrowFrame` of "throwStanding" and "throw" the "throw" node and of "throneIdleCoinFlip" the
/// "projectile" node, the odd frames of "pull" the
/// "motion" flag.
namespace tbSampleCinemaCast {

constexpr const char* kPath = "NPCs/cinemaCast.anb";
/// The alchemist's ending runs beside the hero's own figure, or this one when no hero stands
/// in the scene: the same cast figure.
constexpr const char* kHeroStandInPath = "playerDevove/devove.anb";
constexpr int32 kFrames = 4;
constexpr f32 kFrameSeconds = 0.1f;
constexpr int32 kSearchFrames = 24;
constexpr f32 kSearchFrameSeconds = 0.05f;
constexpr int32 kThrowFrame = 2;

std::vector<uint8> Build();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleCinemaCast
