#pragma once

#include <string>

#include "tbAnbBundleWriter.h"

/// The whip boss of the reaper's tower in the sample data, drawn from simple shapes: his
/// bundle (every sequence with his boxes and hand points, and the whip chain "whipSegment",
/// frame 0 for the segments and frames 0 to 3 for the tip's angles), the king's campaign's look
/// of him, and his bolts and barrier. The versus whip fighter's bundle carries the same chain.
namespace tbSampleRadarBoss {

constexpr const char* kBossPath = "enemies/radar.anb";
constexpr const char* kKingPath = "enemies/radarZova.anb";
constexpr const char* kBoltPath = "enemies/radarLightningBolt.anb";
constexpr const char* kBarrierPath = "enemies/radarLightningBarrier.anb";

/// The whip chain "whipSegment" of `colour` into a bundle being written.
void AddChain(tbAnbBundleWriter& w, unsigned colour);

bool WriteBundles(const std::string& folder, std::string* error);
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleRadarBoss
