#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The alchemist's own bundles drawn from simple shapes: his main bundle (the player base's
/// poses, the burst, throw, remote, ladder, barrel, dance, ornate and celebrate poses with the
/// "throw", "cancel", "buffer" and "motion" nodes, and the arcana poses with their "create",
/// "vault" and "effect" nodes) and its variant, the snow burst, the component shot, the dropped
/// potion bottle and the boss essence with its rays.
namespace tbSampleDevoveHero {

constexpr const char* kMainPath = "playerDevove/ridizoZedove.anb";
constexpr const char* kVariantPath = "playerDevove/ridizoZedoveFArm.anb";
constexpr const char* kSnowPath = "playerDevove/snowExplosion.anb";
constexpr const char* kComponentPath = "playerDevove/component.anb";
constexpr const char* kBottlePath = "objects/droppedDevoveBottle.anb";
constexpr const char* kEssencePath = "objects/bossEssence.anb";
/// Where the throw poses release their bomb, in units from the hero (facing right).
constexpr f32 kReleaseX = 0.8f, kReleaseY = 1.6f;

/// The chain bomb's stages in the component bundle: frames, their length, and the frames that
/// carry the "chain" marker.
constexpr int32 kComponentFrames = 5;
constexpr f32 kComponentFrameSeconds = 0.1f;
constexpr int32 kChainFirstFrame = 1, kChainLastFrame = 3;

/// The component bundle: the shot ("projectile", "projectileContact", "idle"), the chain bomb's
/// stages ("component1", "component2", "componentShrink") and blasts ("component3core",
/// "component3").
std::vector<uint8> ComponentBundle();
/// The essence scenes' bundles: the machine's absorption stages and expulsion, the trails, the
/// bottled flame and the energy ball (the serum bottle is the bomb writer's); each sequence runs
/// its frames of kSceneFrameSeconds.
constexpr const char* kAbsorptionPath = "levels/tilesets/only_village/animatedTiles/bossEssenceAbsorption.anb";
constexpr const char* kExpelPath = "levels/tilesets/only_village/animatedTiles/bossEssenceExpel.anb";
constexpr const char* kTrailsPath = "effects/underWaterTrails.anb";
constexpr const char* kBottledFlamePath = "objects/bottledFlame.anb";
constexpr const char* kEnergyBallPath = "enemies/hesmalinEnergyBallLantern.anb";
constexpr f32 kSceneFrameSeconds = 0.1f;
constexpr int32 kStage1Frames = 12, kStage2Frames = 10, kStage2bFrames = 8, kStage3Frames = 6, kExpelFrames = 10;
constexpr int32 kDissipateFrames = 3, kFormFrames = 4, kContactFrames = 3;
bool WriteScenes(const std::string& folder, std::string* error);
/// The hero's bundle; `tint` shifts its colours so a variant looks apart.
std::vector<uint8> HeroBundle(uint32 tint = 0);
/// Writes the hero's four bundles under "playerDevove/" of `folder`, the bottle and the
/// essence under "objects/", and the essence scenes' bundles.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleDevoveHero
