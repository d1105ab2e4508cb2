#pragma once

#include <string>

/// The sunfel boss's sample bundles, drawn from simple shapes: the boss itself (with its
/// body-swap copy, the round table's eating figure and its copy, and the bathing look of the
/// king campaign) with every sequence its fight and scenes play and its "world_collision" box;
/// the slide spark, the wall dirt, the dive rubble, the dig piles, the flaming rock, the lava
/// column's pieces, the goo floor (a two-tile "world_collision" rectangle) and the bathing mole.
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

bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleSunfel
