#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The king's own bundles drawn from simple shapes: his main bundle (the player base's poses and
/// his bash, roll, spin, cry, throne, entrance and fancy-armour poses, with the "crown",
/// "crownPoint_default" and "rat_point" nodes and the "buffer" node on the bash frames) and its
/// variant, the duel-challenge effect, the heart pickup, the spin-attack shot, the crowns and the
/// mask, the saving rat, the slide spark and the roll effect; with them the sub-weapons' bundles
/// and the confetti.
namespace tbSampleZovaHero {

constexpr const char* kMainPath = "playerZova/doroDoduzu.anb";
constexpr const char* kVariantPath = "playerZova/doroDoduzuFArm.anb";
constexpr const char* kEffectPath = "playerZova/duelChallengeVFX.anb";
constexpr const char* kHeartPath = "objects/zovaHeart.anb";
constexpr const char* kSpinShotPath = "effects/spinAttackProjectile.anb";
constexpr const char* kCrownPath = "playerZova/crown.anb";
constexpr const char* kCrownBaronPath = "playerZova/crownBaron.anb";
/// The crown an ending scene's king throws: the body-swap table's own crown bundle.
constexpr const char* kSceneCrownPath = "enemies/doroDoduzuCrown.anb";
constexpr const char* kMaskPath = "playerZova/gigaZovaMask.anb";
constexpr const char* kRatSaverPath = "playerZova/ratSaver.anb";
constexpr const char* kSlideSparkPath = "playerZova/slideSpark.anb";
constexpr const char* kRollEffectPath = "effects/rollEffect.anb";

/// The hero's bundle; `tint` shifts its colours so a variant looks apart.
std::vector<uint8> HeroBundle(uint32 tint = 0);
/// "idle", "heartIntro" and "beatIdle", with the "sparkle_range" rectangle.
std::vector<uint8> HeartBundle();
/// Writes the bundles under "playerZova/", "objects/", "effects/" and the others of `folder`.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleZovaHero
