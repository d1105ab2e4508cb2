#pragma once

#include <string>

/// The effect bundles of the sample data: every bundle of the effect and spark tables with the
/// sequences the tables play (a shrinking disc of three frames, 0.05 s each, in a colour of the
/// bundle's own), the music note ("Default", two frames), the digit sets ("effects/moneyNums.anb"
/// "Default" with the frames 0-9, "Minus" and "Multiply"; "objects/Checkpoint.anb" "nums"), the
/// clock glyph and the falling creature ("NPCs/kinesk.anb": "wings", "wingsFall", "wingsDown"
/// and a "world_collision" rectangle, with the sequences of the winged hog NPC that shares it), the explosion table's blasts, the smoke bomb's cloud
/// ("playerDevove/smokeBombPoof.anb") and the ground spark ("effects/slideSpark.anb"). A bundle
/// another writer already made is left as it is.
namespace tbSampleEffects {

/// The creature's collision rectangle, half extents in pixels.
constexpr float kCreatureHalfW = 6.0f, kCreatureHalfH = 5.0f;
constexpr int kEffectFrames = 3;
/// Explosion bundles: frames of a blast, their length and the attack rectangle's half size in
/// pixels (so a blast lasts 0.5 s and strikes 1.2 units round its centre).
constexpr int kExplosionFrames = 5;
constexpr float kExplosionFrameSeconds = 0.1f;
constexpr int kExplosionHalf = 12;
constexpr const char* kComponentBundle = "playerDevove/component.anb";
constexpr float kEffectFrameSeconds = 0.05f;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleEffects
