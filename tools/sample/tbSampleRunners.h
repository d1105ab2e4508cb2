#pragma once

#include <string>

/// The runners' and crawlers' bundles of the sample data, drawn from simple shapes: the devove
/// rat and the rail rider with every sequence they play and the boxes they read.
namespace tbSampleRunners {

constexpr const char* kDevoveRatPath = "enemies/dudadiRaz.anb";
constexpr const char* kRailRiderPath = "enemies/railRider.anb";

constexpr unsigned kDevoveRatColor = 0xff8a6a9au;
constexpr unsigned kRailRiderColor = 0xffc0a040u;

bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleRunners
