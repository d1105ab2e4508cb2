#pragma once

#include <string>

class tbAnbBundleWriter;

/// The debris bundles of the sample data: one bundle per path of the debris anim table with
/// each row's sequence and the end sequences the presets play, every frame a disc in a shade
/// of its own. A sequence has as many frames as its rules draw from (at least four); the giant
/// head's pieces carry a "center" point on each of their nineteen frames. A bundle another
/// writer already made is left as it is: that writer adds its pieces with AddPieces.
namespace tbSampleDebris {

constexpr int kMinFrames = 4;
constexpr float kFrameSeconds = 0.1f;

bool Write(const std::string& folder, std::string* error);

/// Adds to a bundle another writer owns every sequence the debris rows (and the presets' end
/// sequences) name in it that it does not have yet.
void AddPieces(tbAnbBundleWriter& w, const std::string& bundle);

}  // namespace tbSampleDebris
