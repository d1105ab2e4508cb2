#pragma once

#include <string>

/// The giant mirror's stage of the versus story and its bundles, drawn from simple shapes: the
/// mirror with its eight eye points and its monster's eye, pupil and mace blob, its shots, glass,
/// machine pipes, floor blocks, and the hall level with its layers, soft blocks and hanging decor.
namespace tbSampleGigaMirror {

constexpr const char* kBundle = "enemies/gigaMirror.anb";
constexpr const char* kShotBundle = "enemies/gigaMirrorFireball.anb";
constexpr const char* kGlassBundle = "enemies/gigaMirrorGlass.anb";
constexpr const char* kGlassDeathBundle = "enemies/gigaMirrorGlassDeath.anb";
constexpr const char* kBodyDeathBundle = "enemies/gigaMirrorDeath.anb";
constexpr const char* kPipesBundle = "levels/tilesets/tower_of_end/animatedTiles/battleMirrorPipes.anb";
constexpr const char* kBlockBundle = "objects/towerMovingBlock.anb";
constexpr const char* kHangingBundle = "objects/gigaMirrorHanging.anb";
constexpr const char* kPak = "battle_giga_mirror.pak";
constexpr const char* kLevelPath = "levels/battleMode/battle_giga_mirror.lvb";
constexpr const char* kLayerPath = "levels/battleMode/battle_giga_mirror.ltb";
/// The mirror's figure in pixels, its origin at the middle.
constexpr int kMirrorW = 120, kMirrorH = 140;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleGigaMirror
