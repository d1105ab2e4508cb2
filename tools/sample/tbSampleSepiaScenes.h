#pragma once

#include <string>

/// The sepia flashback levels of the reaper's campaign: the intro's walk to the camp and the
/// hero's death in the tower, each with its scene point and Vova.
namespace tbSampleSepiaScenes {

constexpr const char* kIntroPak = "sepia_intro.pak";
constexpr const char* kIntroLevelPath = "levels/event/sepia_intro.lvb";
constexpr const char* kIntroLayerPath = "levels/event/sepia_intro.ltb";
constexpr const char* kDeathPak = "sepia_death.pak";
constexpr const char* kDeathLevelPath = "levels/event/sepia_death.lvb";
constexpr const char* kDeathLayerPath = "levels/event/sepia_death.ltb";

constexpr float kFloorTop = -9.6f;
/// The intro: the first room spans x = -40 to 0, the second 0 to 40; the hero starts in the
/// first room's left strip and walks in from beyond its edge, the camp is in the second.
constexpr float kIntroRoomLeft = -40.0f, kIntroRoomWidth = 40.0f;
constexpr float kIntroStartX = -34.0f, kIntroVovaX = -30.0f, kIntroEndX = 20.0f;
/// The death: one room about x = 0.
constexpr float kDeathStartX = -4.0f, kDeathVovaX = -8.0f;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleSepiaScenes
