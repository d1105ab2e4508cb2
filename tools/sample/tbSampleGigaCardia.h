#pragma once

#include <string>

/// The giant card sorceress's sample bundle, drawn from simple shapes: her idle and casting
/// sequences, the two card rings drawn with her, "hand_left" and "hand_right" on every frame,
/// her body box and her three attack boxes.
namespace tbSampleGigaCardia {

constexpr const char* kPath = "enemies/gigaCardia.anb";
/// The figure in pixels (centred on the origin).
constexpr int kW = 96, kH = 96;

bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleGigaCardia
