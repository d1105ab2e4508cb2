#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The fliers' and swimmers' bundles of the sample data, drawn from simple shapes, with every
/// sequence they play and the boxes they read: the sine knife, the sky fish school (lead,
/// small and burning followers), the manta, the skull floater with its shot, and the pond
/// fish with its spit; and their enemy gym room.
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

/// The room, `left` units its left edge and `floorTop` its floor's top: a shallow pond from wall
/// to wall with an island of ground in its middle for the hero and a block hanging in the open
/// air above its left half.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
/// The pond's water, either side of the island.
std::vector<tbLevelWriter::Shape> RoomWater(float left, float floorTop);
/// Sky fish schools of "COUNT" and "RED", "PATROL", "FIRE", "TURN_PLAYER" and "HEIGHT_CYCLE";
/// a manta that turns at the block and one kept to its "tileRange"; two sine knives a wave
/// apart; pond fish plain, "SPIT", "UP", "RESPAWN", "COLLIDE_SLIDE", "SEARCH_X" and
/// "TRIGGER_RANGE_Y" facing the island, and one beside a rowboat.
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

}  // namespace tbSampleFliers
