#pragma once

#include <string>

/// The lightning sorcerer's bundles of the sample data, drawn from simple shapes: the boss with
/// every sequence he plays and the nodes he reads ("robe_off", "motion", "trigger",
/// "trigger2"), his falling bolt, the intro strike, the wind gust, the lightning beam (its
/// warning and its striking bolt) and the gliding lightning ball (its charge and burst), and
/// his challenge arena.
namespace tbSampleLightningSorcerer {

constexpr const char* kBoltPath = "enemies/bolt.anb";
constexpr const char* kBoltProjectilePath = "enemies/radarLightningBolt.anb";
constexpr const char* kIntroLightningPath = "effects/introLightning.anb";
constexpr const char* kWindPath = "effects/wind.anb";
constexpr const char* kBeamPath = "enemies/boltLightningBolt.anb";
/// Frames of the beam's sequences, each 0.05 s long.
constexpr int kBeamWarningFrames = 2, kBeamBoltFrames = 4;

/// The challenge arena of GAMESTATE_CHALLENGE_BOLTGK: one room of 40 x 24 units with a floor
/// and walls, the sorcerer on the right, the "orb_0".."orb_5" markers and an empty "PF_DOOR"
/// layer (it has no breakable wall). Its layers carry the sky steps, so the challenge is red.
constexpr const char* kArenaPak = "challenge_boltgk.pak";
constexpr const char* kArenaLevelPath = "levels/challenge/challenge_boltgk.lvb";
constexpr const char* kArenaLayerPath = "levels/challenge/challenge_boltgk.ltb";
/// World units: the floor's top, the hero's start and the sorcerer's spawn point.
constexpr float kArenaFloorTop = -9.6f;
constexpr float kArenaStartX = -12.0f;
constexpr float kArenaBoltX = 8.0f;

/// The encounter of GAMESTATE_ENCOUNTER_BOLT: two rooms of 40 x 24 units side by side. The
/// first, where the hero starts, holds the intro lightning's point and ends in a breakable wall
/// of "PF" tiles over the "collision_hard_break" layer; the second is the sorcerer's arena with
/// the "orb_0".."orb_5" markers. Every tile layer carries the sky's six palette steps.
constexpr const char* kEncounterPak = "encounter_bolt.pak";
constexpr const char* kEncounterLevelPath = "levels/event/encounter_bolt.lvb";
constexpr const char* kEncounterLayerPath = "levels/event/encounter_bolt.ltb";
/// World units: the hero's start, the intro lightning's point, the wall's column centre and
/// its block count (floor to ceiling), the arena's centre and the sorcerer's spawn point.
constexpr float kEncounterStartX = -14.0f;
constexpr float kEncounterLightningX = 4.0f;
constexpr float kEncounterWallX = 19.2f;
constexpr int kEncounterWallBlocks = 13;
constexpr float kEncounterArenaX = 40.0f;
constexpr float kEncounterBoltX = 52.0f;
/// The sky steps of the layers: swaps 0 (the level's own colours) to 5 (the red storm sky).
constexpr int kSkySteps = 6;

/// The length in seconds of every frame of the boss's sequences.
constexpr float kFrameSeconds = 0.05f;
/// Frames of the sequences that play once (a sequence's length is frames x kFrameSeconds).
constexpr int kOnceFrames = 4;
/// The wave nodes' place in pixels from the feet, on the last frame of each combo step.
constexpr float kTriggerX = 12.0f, kTriggerY = 10.0f;

/// The king campaign's encounter of GAMESTATE_ZVK_ENCOUNTER_BOLT: the challenge arena with an
/// exit warp by its left wall.
constexpr const char* kKingEncounterPak = "zvk_encounter_bolt.pak";
constexpr const char* kKingEncounterLevelPath = "levels/coreZova/zvk_encounter_bolt.lvb";
constexpr const char* kKingEncounterLayerPath = "levels/coreZova/zvk_encounter_bolt.ltb";

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleLightningSorcerer
