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

bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleGigaCardia
