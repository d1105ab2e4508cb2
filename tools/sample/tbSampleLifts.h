#pragma once

#include <string>

class tbLevelWriter;

/// The lifts of the sample data: the torque lift's cap, shaft top and scrolling shaft, the
/// versus transition pillar drawn the same way, and the level gym's room of linked lifts, with
/// an exit warp that offers the leave prompt and tornadoes of ids 3 (a pair) and 9 (alone).
namespace tbSampleLifts {

constexpr const char* kTorqueLiftPath = "objects/torqueLift.anb";
constexpr const char* kPillarPath = "battle/battleTransitionPillar.anb";
/// Frames of the scrolling "shaft" sequence.
constexpr int kShaftFrames = 4;

/// Spawn names of the gym room's lifts: a see-saw pair, a "MATCH" pair that sinks together, and
/// a "NO_CRUSH" lift under a low ceiling that rises while a player stands on its partner.
constexpr const char* kSeeSawLeft = "lift_seesaw_left";
constexpr const char* kSeeSawRight = "lift_seesaw_right";
constexpr const char* kMatchLeft = "lift_match_left";
constexpr const char* kMatchRight = "lift_match_right";
constexpr const char* kNoCrush = "lift_no_crush";
constexpr const char* kNoCrushPartner = "lift_no_crush_partner";
/// An "ESCAPE" warp over the low ceiling: a hero who climbs onto the ceiling is asked whether to
/// leave the level; its tall box starts above the heads of those walking or riding below.
constexpr const char* kEscapeWarp = "warp_escape";
constexpr float kEscapeWarpX = 31.0f;
constexpr float kEscapeWarpAboveFloor = 19.0f;
/// Places of the see-saw pair's spawn points from the room's left edge.
constexpr float kSeeSawLeftX = 5.0f, kSeeSawRightX = 11.0f;
/// The lifts' caps rest this far above the floor's top; the low ceiling's underside lies higher.
constexpr float kCapAboveFloor = 4.8f;
constexpr float kCeilingAboveFloor = 8.0f;

/// Writes both bundles under the data folder.
bool WriteBundles(const std::string& folder, std::string* error);

/// The gym's room of lifts, its left edge at `left` units and its floor's top at `floorY`.
void AddGymRoom(tbLevelWriter& level, float left, float floorY);

}  // namespace tbSampleLifts
