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
/// The hero's bundle; `tint` shifts its colours so a variant looks apart.
std::vector<uint8> HeroBundle(uint32 tint = 0);
/// Writes the hero's four bundles under "playerDevove/" of `folder` and the bottle and the
/// essence under "objects/".
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleDevoveHero
