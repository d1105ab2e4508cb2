#pragma once

#include <string>

/// The lightning sorcerer's bundles of the sample data, drawn from simple shapes: the boss with
/// every sequence he plays and the nodes he reads ("robe_off", "motion", "trigger",
/// "trigger2"), his falling bolt, the intro strike and the wind gust.
namespace tbSampleLightningSorcerer {

constexpr const char* kBoltPath = "enemies/bolt.anb";
constexpr const char* kBoltProjectilePath = "enemies/radarLightningBolt.anb";
constexpr const char* kIntroLightningPath = "effects/introLightning.anb";
constexpr const char* kWindPath = "effects/wind.anb";

/// The length in seconds of every frame of the boss's sequences.
constexpr float kFrameSeconds = 0.05f;
/// Frames of the sequences that play once (a sequence's length is frames x kFrameSeconds).
constexpr int kOnceFrames = 4;
/// The wave nodes' place in pixels from the feet, on the last frame of each combo step.
constexpr float kTriggerX = 12.0f, kTriggerY = 10.0f;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleLightningSorcerer
