#pragma once

#include <string>

/// The levels of the sample data folder: "levels/sample/sample.lvb" (ground, rooms, a few
/// spawn points, music) and its scenery "levels/sample/sample.ltb" (a play field and a parallax
/// sky), written under the data folder; the first stage (four rooms, checkpoint torches with
/// their values, chests, numbered treasures and each campaign's coins, the level markers the
/// gameplay screen places heroes at, its music) in its archive and in the
/// archive of its second version; a versus arena with its hazard layers and lava; and the level
/// gym (tbSampleLevelGym).
namespace tbSampleLevel {

constexpr const char* kLevelPath = "levels/sample/sample.lvb";
constexpr const char* kLayerPath = "levels/sample/sample.ltb";

/// The first stage: its archive, and its level and layer files inside it.
constexpr const char* kStagePak = "valeOfWandering.pak";
constexpr const char* kStageLevelPath = "levels/core/valeOfWandering.lvb";
constexpr const char* kStageLayerPath = "levels/core/valeOfWandering.ltb";
constexpr const char* kStageV2Pak = "valeOfWandering_v2.pak";
constexpr const char* kStageV2LevelPath = "levels/core_v2/valeOfWandering_v2.lvb";
constexpr const char* kStageV2LayerPath = "levels/core_v2/valeOfWandering_v2.ltb";
constexpr const char* kStageMusic = "MUSIC_VALEOFWANDERING";
/// The weighted stage playlist the first stage names.
constexpr const char* kStagePlaylist = "Plains";
/// Room 2 sits right of room 1, this much higher.
constexpr float kRaisedRoomStep = 1.7f;
/// The x positions of the lava bodies of the cinder citadel's versus arena (written with the
/// other arenas, tbSampleBattleArenas), where the castle's own rules look for them.
constexpr float kLavaX[3] = {545.3f, 547.0f, 548.7f};

/// The stage's archives only.
bool WriteStages(const std::string& folder, std::string* error);

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleLevel
