#pragma once

#include <string>

/// The giant card sorceress's sample bundles, drawn from simple shapes: hers (her idle and
/// casting sequences, the two card rings drawn with her, "hand_left" and "hand_right" on every
/// frame, her body box and her three attack boxes), her crystals' and projectiles', and the
/// space blocks' sparkle.
namespace tbSampleGigaCardia {

constexpr const char* kPath = "enemies/gigaCardia.anb";
constexpr const char* kCrystalPath = "enemies/gigaCardiaCrystal.anb";
constexpr const char* kSpacePath = "effects/space.anb";
/// The figure in pixels (centred on the origin).
constexpr int kW = 96, kH = 96;
constexpr int kCrystalSize = 16, kBlockSize = 16;

/// Her challenge's arena: a room floored with a row of space blocks, her spawn point above
/// them and the "no_bounce2" layer she switches off.
constexpr const char* kChallengePak = "challenge_cardiazvk.pak";
constexpr const char* kChallengeStem = "levels/challenge/challenge_cardiazvk";
/// Where her spawn point stands in the arena.
constexpr float kBossX = 6.0f, kBossY = 2.0f;

bool WriteBundles(const std::string& folder, std::string* error);
bool WriteChallenge(const std::string& folder, std::string* error);
/// The bundles and the arena.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleGigaCardia
