#pragma once

#include "core/tbTypes.h"

/// Colours as a frame read back from GL holds them in a word: red in the low byte, alpha in the
/// high one.
namespace tbTestColours {

constexpr uint32 kRed = 0xff0000ffu;
constexpr uint32 kGreen = 0xff00ff00u;
constexpr uint32 kBlue = 0xffff0000u;
constexpr uint32 kYellow = 0xff00ffffu;

}  // namespace tbTestColours
