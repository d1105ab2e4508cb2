#pragma once

#include <string>

/// The bird king's fight in the sample data, drawn from simple shapes: his bundle with the
/// bouncing bomb, its burst and the fire pillar's base, segment, intro and outro.
namespace tbSampleBirdKing {

constexpr const char* kBundlePath = "enemies/zovaHawfel.anb";

/// Writes the bundles under `folder`; false (with the reason) when one cannot be written.
bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleBirdKing
