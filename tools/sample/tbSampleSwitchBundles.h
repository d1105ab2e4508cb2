#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The art of the switches and the blocks they drive, drawn from simple shapes: the lever
/// ("off", "on", "switchOff", "switchOn"), the countdown blocks and their vertical form ("idle",
/// one frame per "TYPE"), the button and toggle bundle ("up", "down", "off", "on", "toggleHit",
/// "world_collision"), the log block ("idle") and its splash ("splash"). Tests build their
/// fixtures from the same functions.
namespace tbSampleSwitchBundles {

constexpr const char* kLeverPath = "objects/switch.anb";
constexpr const char* kBlockPath = "objects/switchBlock.anb";
constexpr const char* kBlockVerticalPath = "objects/switchBlockVerticle.anb";
constexpr const char* kButtonPath = "objects/switchBlockButton.anb";
constexpr const char* kLogPath = "objects/switchBlockLog.anb";
constexpr const char* kSplashPath = "effects/switchBlockSplash.anb";

/// How many "TYPE" frames the block bundles hold.
constexpr int32 kBlockTypes = 4;
/// The button's collision rectangle, in pixels (y up).
constexpr f32 kButtonHalfX = 8.0f, kButtonHalfY = 4.0f;
/// Frames of "toggleHit" and how long each lasts.
constexpr int32 kToggleHitFrames = 3;
constexpr f32 kToggleHitFrameSeconds = 0.05f;

std::vector<uint8> Lever();
std::vector<uint8> Block(bool vertical);
std::vector<uint8> Button();
std::vector<uint8> Log();
std::vector<uint8> Splash();

/// Writes every bundle under `folder`, making its "objects" and "effects" folders.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleSwitchBundles
