#pragma once

#include <string>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"

/// The camp fire's level of the sample data (game state 121, "dream_sequence.pak"): one room
/// with the fire, the heroes' entry beside it and a passive Vova by the fire, the four corner
/// markers where the dream's enemies come in, and the dream-sky room above it with the sky
/// marker the camera pans to, and a cloud ledge of the dream's floor ("collision_hard1") that
/// the woken scene switches off. Its layers are the waking ones ("PF", "BG") and the dream's
/// ("PF_DREAM", "BG_DREAM"), which the scene swaps.
namespace tbSampleDreamSequence {

constexpr const char* kPak = "dream_sequence.pak";
constexpr const char* kLevelPath = "levels/event/dream_sequence.lvb";
constexpr const char* kLayerPath = "levels/event/dream_sequence.ltb";

/// The ground's top and the fire's x, in units; the dream sky's centre lies above.
constexpr float kGroundY = -8.8f;
constexpr float kFireX = 0.0f;
constexpr float kSkyY = 24.0f;

tbLevelWriter BuildLevel();
tbLayerWriter BuildLayers();

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleDreamSequence
