#pragma once

#include <string>

/// The fliers' and swimmers' bundles of the sample data, drawn from simple shapes, with every
/// sequence they play and the boxes they read: the sine knife.
namespace tbSampleFliers {

constexpr const char* kSineKnifePath = "enemies/sineKnife.anb";

constexpr unsigned kSineKnifeColor = 0xffb0c0d0u;

bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleFliers
