#pragma once

#include <string>

/// The dark acolyte boss in the sample data, drawn from simple shapes: his bundle with every
/// sequence of his fight, scenes and boomerang (the throw frames carry the "throw" hand, the
/// pulse frames the "projectile" mark), the transformation bundle of the mirror hub's scene
/// (its stumble carries "slow" and "stop"), the flames of his fire form, and the encounter of GAMESTATE_ENCOUNTER_DARK_RIRIR:
/// one room of 40 x 24 units with a floor and both walls, the hero on the left, the boss's spawn
/// point (type 270) on the right, a player blocker (type 149) standing in each wall's place and
/// the "PF_BOSS_WALL" layer that lowers to close the arena.
namespace tbSampleDarkRirir {

constexpr const char* kBossPath = "enemies/darkRirir.anb";
constexpr const char* kTransformPath = "NPCs/ririrTransform.anb";
constexpr const char* kFlamePath = "effects/darkRirirStars.anb";
constexpr const char* kEncounterPak = "encounter_dark_ririr.pak";
constexpr const char* kEncounterStem = "levels/event/encounter_dark_ririr";

/// World units: the floor's top, the hero's start and the boss's spawn point.
constexpr float kFloorTop = -9.6f;
constexpr float kStartX = -12.0f;
constexpr float kBossX = 10.0f;
/// The frame of "throw" and "throwAir" that carries the hand.
constexpr int kThrowFrame = 1;

/// The boss's bundles alone (tests write them into their own folders).
bool WriteBundles(const std::string& folder, std::string* error);
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleDarkRirir
