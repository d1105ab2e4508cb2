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

/// The hero's bundle; `tint` shifts its colours so a variant looks apart.
std::vector<uint8> HeroBundle(uint32 tint = 0);
/// Writes the hero's four bundles under "playerDevove/" of `folder` and the bottle and the
/// essence under "objects/".
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleDevoveHero
