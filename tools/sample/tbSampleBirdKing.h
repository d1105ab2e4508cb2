#pragma once

#include <string>

/// The bird king's fight in the sample data, drawn from simple shapes: his bundle with the
/// bouncing bomb, its burst, the fire pillar's base, segment, intro and outro and the laser
/// beam's segments, ready flash and blast, and his
/// crusher block, four tiles square.
namespace tbSampleBirdKing {

constexpr const char* kBundlePath = "enemies/zovaHawfel.anb";
constexpr const char* kBlockPath = "objects/hawfelBlock.anb";
/// The crusher block's side in units.
constexpr float kBlockSide = 6.4f;

/// Writes the bundles under `folder`; false (with the reason) when one cannot be written.
bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleBirdKing
