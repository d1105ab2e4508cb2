#pragma once

#include <string>

/// The debris bundles of the sample data: one bundle per path of the debris anim table with
/// each row's sequence and the end sequences the presets play, every frame a disc in a shade
/// of its own. A sequence has as many frames as its rules draw from (at least four); the giant
/// head's pieces carry a "center" point on each of their nineteen frames. A bundle another
/// writer already made is left as it is.
namespace tbSampleDebris {

constexpr int kMinFrames = 4;
constexpr float kFrameSeconds = 0.1f;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleDebris
