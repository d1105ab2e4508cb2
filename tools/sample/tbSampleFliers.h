#pragma once

#include <string>

/// The fliers' and swimmers' bundles of the sample data, drawn from simple shapes, with every
/// sequence they play and the boxes they read: the sine knife, the sky fish school (lead,
/// small and burning followers), the manta, the skull floater with its shot, and the pond
/// fish with its spit.
namespace tbSampleFliers {

constexpr const char* kSineKnifePath = "enemies/sineKnife.anb";
constexpr const char* kSkyFishPath = "enemies/skyFish.anb";
constexpr const char* kSkyFishSmallPath = "enemies/skyFishSmall.anb";
constexpr const char* kSkyFishFirePath = "enemies/skyFishSmallFire.anb";
constexpr const char* kMantaPath = "enemies/manta.anb";
constexpr const char* kSkullFloaterPath = "enemies/skullFloater.anb";
constexpr const char* kPondFishPath = "enemies/lilVevavuzu.anb";
constexpr const char* kPondFishSpitPath = "enemies/lilVevavuzuProj.anb";

constexpr unsigned kSineKnifeColor = 0xffb0c0d0u;
constexpr unsigned kSkyFishColor = 0xff40a0e0u;
constexpr unsigned kSkyFishSmallColor = 0xff70c0f0u;
constexpr unsigned kSkyFishFireColor = 0xfff07030u;
constexpr unsigned kMantaColor = 0xff506090u;
constexpr unsigned kSkullFloaterColor = 0xffe0e0c0u;
constexpr unsigned kPondFishColor = 0xff30b080u;
constexpr unsigned kPondFishSpitColor = 0xff90e040u;

bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleFliers
