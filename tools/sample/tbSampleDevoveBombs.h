#pragma once

#include <string>

/// The alchemist's bombs, bursts, tracers and vat in the sample data: their bundles, drawn from
/// simple shapes with the sequences and boxes the actors play and read.
namespace tbSampleDevoveBombs {

constexpr const char* kCasesPath = "playerDevove/bombCases.anb";
constexpr const char* kBigBombPath = "playerDevove/bigBomb.anb";
constexpr const char* kSmokePath = "playerDevove/smokeBubble.anb";
constexpr const char* kFishingPath = "playerDevove/fishingBomb.anb";
constexpr const char* kDropPath = "playerDevove/bombDrop.anb";
constexpr const char* kStickyPath = "playerDevove/stickyFuse.anb";
constexpr const char* kSparklerPath = "playerDevove/sparkler.anb";
constexpr const char* kSerumPath = "objects/serumUltimus.anb";
constexpr const char* kVatPath = "objects/devoveBlock.anb";
constexpr const char* kEffectsPath = "effects/ridizoZedoveEffects.anb";

/// The bombs' collision box: 0.4 units either way around the centre.
constexpr float kBombHalf = 0.4f;
/// The tracer's box: 0.3 units either way.
constexpr float kTracerHalf = 0.3f;
/// The vat's "form" sequence: four frames of 0.05 s.
constexpr float kVatFormSeconds = 0.2f;

bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleDevoveBombs
