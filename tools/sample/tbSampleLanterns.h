#pragma once

#include <string>

/// The lantern objects of the sample data: the reaper's and the king's flame bundles, the five
/// hanging-lantern bundles with every sequence they play and their "link_pos" and "half_x"
/// nodes, drawn from simple shapes.
namespace tbSampleLanterns {

constexpr const char* kSoulShotPath = "playerDevedid/soulShot.anb";
constexpr const char* kCapeCounterPath = "playerZova/capeCounter.anb";

/// Writes every bundle under the data folder.
bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleLanterns
