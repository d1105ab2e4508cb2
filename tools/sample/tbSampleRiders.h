#pragma once

#include <string>

class tbLevelWriter;

/// The carrying objects of the sample data: the conveyor belt, the draw bridge, the grind
/// rails (plain and ice), the flying skiff (plain and with its rooster, and the sweat drops it
/// shows), the cannonballs fired at it and the angle bouncers (plain, rider, stone and bomber),
/// drawn from simple shapes with the sequences and boxes they play and
/// read, and the level gym's room that shows them.
namespace tbSampleRiders {

constexpr const char* kBeltPath = "objects/conveyorBelt.anb";
constexpr const char* kBridgePath = "objects/drawBridge.anb";
constexpr const char* kRailPath = "objects/grindRails.anb";
constexpr const char* kIceRailPath = "objects/grindRailsIce.anb";
constexpr const char* kCannonballPath = "objects/cannonBall.anb";
constexpr const char* kSkiffPath = "objects/flyingSkiff.anb";
constexpr const char* kRoosterPath = "objects/flyingSkiffRoosterGent.anb";
constexpr const char* kSweatPath = "effects/sweat.anb";
constexpr const char* kBouncerPath = "enemies/angleBouncer.anb";
constexpr const char* kBouncerRiderPath = "enemies/hawfelPlatform.anb";
constexpr const char* kBouncerStonePath = "enemies/hawfelStone.anb";
constexpr const char* kBouncerBomberPath = "enemies/hawfelBomber.anb";

/// The colours the cannonball and the skiff are drawn in (red in the lowest byte).
constexpr unsigned kCannonballColor = 0xff302830u;
constexpr unsigned kSkiffColor = 0xff2080c0u;

/// Writes every bundle under the data folder.
bool WriteBundles(const std::string& folder, std::string* error);

/// The gym's room of riders, its left edge at `left` units and its floor's top at `floorY`: a
/// wide belt and a narrow one running left, a bridge on the default cycle and one started
/// later in it, flat rails 8.0 and 7.0 long and a sloped one, each on its own spline, a skiff
/// patrolling over a cannonball fired straight up, a hanging skiff, one with the rooster and a
/// cannonball fired sideways, and bouncers: one flying down, a rider and a sleeping stone.
void AddGymRoom(tbLevelWriter& level, float left, float floorY);

}  // namespace tbSampleRiders
