#pragma once

#include <string>

#include "core/tbTypes.h"

/// The confetti of the sample data: the king's pieces in their four bundles, the fairy's pieces,
/// the four trumpet bundles with their "confetti" point, and the sparkle bundle the star field
/// draws its stars from. Each trumpet and each piece colour has a colour of its own, so a frame
/// read back tells them apart.
namespace tbSampleConfetti {

constexpr uint32 kHornColor = 0xff30c0f0u;                                   // the trumpets' bell and body
constexpr uint32 kPieceColors[3] = {0xfff04020u, 0xff2020e0u, 0xff20d040u};  // blue, red, green
constexpr f32 kHornNodeX = 3.0f, kHornNodeY = -1.0f;                         // pixels: the bell's mouth

/// Writes every bundle under the data folder.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleConfetti
