#pragma once

#include <string>

/// The mole minion boss's sample bundle, drawn from simple shapes: every sequence it plays, its
/// pole, a "projectile_point" on the shot frames, a "blade_point" on the shake frames and an
/// "extended" mark on the thrust's last frame.
namespace tbSampleMoleBoss {

constexpr const char* kPath = "enemies/moleMinionEX.anb";
/// The figure in pixels (feet at the origin).
constexpr int kW = 48, kH = 60;

bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleMoleBoss
