#pragma once

#include <string>

/// The sunfel boss's sample bundles, drawn from simple shapes: the boss itself (with its
/// body-swap copy, the round table's eating figure and its copy, and the bathing look of the
/// king campaign) with every sequence its fight and scenes play and its "world_collision" box;
/// the slide spark, the wall dirt, the dive rubble, the dig piles, the flaming rock, the lava
/// column's pieces, the goo floor (a two-tile "world_collision" rectangle) and the bathing mole;
/// and its boss challenge of GAMESTATE_CHALLENGE_SUNFELGK: one closed room 32 units wide with
/// the door layer "PF_HIDDEN" the boss lowers, the hero's start at its left and the boss's
/// spawn point (type 79) in its middle; and the king campaign's encounter of
/// GAMESTATE_ZVK_ENCOUNTER_SUNFEL: the same room with a pool sunk into its floor (the "WATER"
/// layer, the markers "pool_start", "mole_1" and "mole_2") where the boss bathes, and a bank
/// on "collision_hard_k" that holds the heroes back until the fight starts.
namespace tbSampleSunfel {

constexpr const char* kBossPath = "enemies/sunfelRuzeze.anb";
constexpr const char* kBossSwapPath = "enemies/sunfelRuzezeBSwap.anb";
constexpr const char* kEatingPath = "enemies/sunfelRuzezeEating.anb";
constexpr const char* kEatingSwapPath = "enemies/sunfelRuzezeEatingBSwap.anb";
constexpr const char* kZovaPath = "enemies/sunfelRuzezeZova.anb";
constexpr const char* kSparkPath = "enemies/sunfelRuzezeSlideSpark.anb";
constexpr const char* kDirtPath = "effects/dirtExplosion.anb";
constexpr const char* kRubblePath = "effects/diveRubble.anb";
constexpr const char* kDigPilePath = "enemies/sunfelRuzezeDigPile.anb";
constexpr const char* kRockPath = "objects/flamingRock.anb";
constexpr const char* kLavaShotPath = "objects/lavaShot.anb";
constexpr const char* kGooFloorPath = "enemies/sunfelRuzezeSlimeFloor.anb";
constexpr const char* kBathMolePath = "NPCs/molerDevedid.anb";

/// The boss's body in pixels (feet at the origin).
constexpr int kBossW = 36, kBossH = 30;

constexpr const char* kChallengePak = "challenge_sunfelgk.pak";
constexpr const char* kChallengeLevelPath = "levels/challenge/challenge_sunfelgk.lvb";
constexpr const char* kChallengeLayerPath = "levels/challenge/challenge_sunfelgk.ltb";
constexpr const char* kKingPak = "zvk_encounter_sunfel.pak";
constexpr const char* kKingLevelPath = "levels/coreZova/zvk_encounter_sunfel.lvb";
constexpr const char* kKingLayerPath = "levels/coreZova/zvk_encounter_sunfel.ltb";
/// World units: the room's edges and floor, the hero's start.
constexpr float kLeft = -16.0f, kTop = 12.0f, kFloorTop = -8.0f, kStartX = -12.0f;

bool WriteBundles(const std::string& folder, std::string* error);
/// The bundles, the challenge arena and the king's encounter.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleSunfel
