#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "tbLevelWriter.h"
#include "tbSampleParts.h"

/// The runners' and crawlers' bundles of the sample data, drawn from simple shapes: the devove
/// rat, the rail rider, the scarabs, the torpedo turtle, the wind-up rat, the
/// cauldron spider (whose drips are its "drip" sequence) and the wall crawler with every sequence they play and
/// the boxes they read, and their enemy gym room.
namespace tbSampleRunners {

constexpr const char* kDevoveRatPath = "enemies/dudadiRaz.anb";
constexpr const char* kRailRiderPath = "enemies/railRider.anb";
constexpr const char* kScarabPath = "enemies/scarab.anb";
constexpr const char* kKingScarabPath = "enemies/scarabZova.anb";
constexpr const char* kSpikedBeetlePath = "enemies/beetleSpiked.anb";
constexpr const char* kTurtlePath = "enemies/suntap.anb";
constexpr const char* kWindUpRatPath = "enemies/windupRat.anb";
constexpr const char* kSpiderPath = "enemies/cauldronSpider.anb";
constexpr const char* kWallCrawlerPath = "enemies/wallCrawler.anb";

constexpr unsigned kDevoveRatColor = 0xff8a6a9au;
constexpr unsigned kRailRiderColor = 0xffc0a040u;
constexpr unsigned kScarabColor = 0xff3070c0u;
constexpr unsigned kKingScarabColor = 0xffd0b020u;
constexpr unsigned kSpikedBeetleColor = 0xff903050u;
constexpr unsigned kTurtleColor = 0xff40a070u;
constexpr unsigned kWindUpRatColor = 0xffa0a0b0u;
constexpr unsigned kSpiderColor = 0xff604080u;
constexpr unsigned kWallCrawlerColor = 0xffe07030u;

bool WriteBundles(const std::string& folder, std::string* error);

/// Ground a flipped scarab lands on without dying: solid, with the scarabs' own bit.
constexpr unsigned kSafeGroundCategory = 0x1u | 0x20000u;

/// The room, `left` units its left edge and `floorTop` its floor's top: walls at both ends, a
/// ledge before a gap wider than a rat's leap over a pit, a spider's ledge, a block for the
/// crawlers to climb, a lilypad pool, a strip of safe ground and a grind rail that runs level,
/// climbs, runs level and falls.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
std::vector<tbLevelWriter::Shape> RoomPit(float left, float floorTop);
std::vector<tbLevelWriter::Shape> RoomWater(float left, float floorTop);
std::vector<tbLevelWriter::Shape> RoomSafeGround(float left, float floorTop);
/// The rail and its path, rats "UPDATESPAWN" and "ROOM_LOCK", wind-up rats with equal keys and
/// with "TIMEOFFSET", scarabs of "SPEED" 4 and 8 and a "CHALLENGE" one, a spiked beetle, two
/// "BUG_FIGHT" turtles face to face, a "CHECK_EDGE_WIDTH" spider, riders "JUMP" and
/// "DELAY_TIME", crawlers on the floor and under the ledge, "NO_WALL_SWITCH" and "JUMP", and a
/// lilypad.
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

}  // namespace tbSampleRunners
