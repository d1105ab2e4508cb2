#pragma once

#include <string>

#include "tbAnbBundleWriter.h"

/// The whip boss of the reaper's tower in the sample data, drawn from simple shapes: his
/// bundle (every sequence with his boxes and hand points, and the whip chain "whipSegment",
/// frame 0 for the segments and frames 0 to 3 for the tip's angles), the king's campaign's look
/// of him, his look once recruited, and his bolts and barrier; and his two arenas (the
/// encounter of GAMESTATE_ENCOUNTER_RADAR and the king's of GAMESTATE_ZVK_ENCOUNTER_RADAR): one
/// room of 40 x 24 units with a floor and both walls, the hero on the left, the boss (type 153)
/// on the right, the two swing markers high over either side of the room, and in the king's
/// arena the wall layers "PF_Wall0" to "PF_Wall4" with the six "breakWall" markers. The versus
/// whip fighter's bundle carries the same chain.
namespace tbSampleRadarBoss {

constexpr const char* kBossPath = "enemies/radar.anb";
constexpr const char* kKingPath = "enemies/radarZova.anb";
constexpr const char* kBoltPath = "enemies/radarLightningBolt.anb";
constexpr const char* kBarrierPath = "enemies/radarLightningBarrier.anb";
constexpr const char* kRecruitPath = "NPCs/devoveRadar.anb";
constexpr const char* kEncounterPak = "encounter_radar.pak";
constexpr const char* kEncounterStem = "levels/event/encounter_radar";
constexpr const char* kKingEncounterPak = "zvk_encounter_radar.pak";
constexpr const char* kKingEncounterStem = "levels/coreZova/zvk_encounter_radar";

/// World units: the floor's top, the hero's start, the boss's spawn point, and the swing
/// markers' x (either side of the room's centre) and height.
constexpr float kFloorTop = -9.6f;
constexpr float kStartX = -12.0f;
constexpr float kBossX = 10.0f;
constexpr float kMarkerX = 9.6f;
constexpr float kMarkerY = 3.4f;

/// The whip chain "whipSegment" of `colour` into a bundle being written.
void AddChain(tbAnbBundleWriter& w, unsigned colour);

bool WriteBundles(const std::string& folder, std::string* error);
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleRadarBoss
