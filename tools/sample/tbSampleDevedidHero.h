#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The reaper's own bundles drawn from simple shapes: his main bundle (the player base's poses
/// and his slashes, air poses, rail tricks, intro, celebration, death, idle poses and fancy
/// looks, with the "buffer", "bufferAttack" and "cancel" nodes and an "attack_collision" on the
/// slash frames) and its two variants, the scythe wave, and the costume dance with its
/// "move_fwd" and "move_back" steps, and the dash slash's target glow.
namespace tbSampleDevedidHero {

constexpr const char* kMainPath = "playerDevedid/daveravEruzar.anb";
constexpr const char* kCostumePath = "playerDevedid/daveravEruzarJS.anb";
constexpr const char* kArmourPath = "playerDevedid/daveravEruzarFArm.anb";
constexpr const char* kSlashWavePath = "playerDevedid/slashProjectile.anb";
constexpr const char* kDancePath = "playerDevedid/specialDanceJS.anb";
/// The dash slash's target glow: "up" and "down" for wide targets, the split pair ("upEnd" and
/// "upTip", "downTip" and "downEnd") for narrow ones, each with its intro and outro.
/// The reaper as the actor of the flashback scenes (the death rise).
constexpr const char* kSceneActorPath = "playerDevedid/daveravEruzarJSActor.anb";
constexpr const char* kGlowPath = "effects/dashSlashableGlow.anb";

/// The hero's bundle; `tint` shifts its colours so a variant looks apart.
std::vector<uint8> HeroBundle(uint32 tint = 0);
/// The bundles the reaper's hero archive keeps resident, and those of his campaign's.
std::vector<std::string> ArchiveBundles();
std::vector<std::string> CampaignBundles();
/// Writes the bundles under "playerDevedid/" of `folder`.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleDevedidHero
