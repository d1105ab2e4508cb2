#pragma once

#include <string>

#include "core/tbTypes.h"

/// The king's ordinary stages in the sample data: every stage of his four worlds that no boss
/// writer lays out, and every place between them that no other writer does, gets a walk of three rooms, walled at both ends, with two steps to jump and a
/// rope at the far end that the king rides out of the level; and every balloon scene that
/// follows a stage gets its room and the balloon that lifts him to the airship.
namespace tbSampleKingStages {

/// The stage floor's top and the rooms' span, in units.
constexpr float kFloorTop = -8.0f;
constexpr float kLeft = -20.0f, kRoomWidth = 40.0f;
constexpr int32 kRooms = 3;
/// Where the hero starts, the steps and the exit rope stand, in units.
// Far enough from the left wall for the entrance that bashes in from 14.4 behind the start.
constexpr float kStartX = 0.0f;
constexpr float kStepLeft = 14.0f, kStepWidth = 4.0f, kStepHeight = 1.6f;
constexpr float kSecondStepLeft = 52.0f;
/// The end wall stands well inside the last room: a wall at the room's very edge lets a hero
/// through in this sample's physics (left for the engine's owners), one further in holds.
constexpr float kEndWallLeft = 86.0f;
constexpr float kRopeX = 78.0f, kRopeAboveFloor = 3.2f;
/// The first hero's stages end in an exit warp where the rope would hang, its middle this far
/// over the floor so that its reach covers a hero standing there.
constexpr float kWarpAboveFloor = 2.4f;

/// Where a balloon scene's hero and rope stand, in units.
constexpr float kBalloonX = 0.0f;

/// The stage states the bosses' writers lay out themselves.
bool IsBossStage(int32 state);
/// The king's stage states (his worlds' "Stage" rows).
bool IsKingStage(int32 state);
/// The places of his worlds between the stages (his house, the relic, gem and screen events,
/// the roll course and the map's encounters that no boss writer lays out), which the sample data lays out as stages too: each is
/// the same walk to the rope, whose ride clears it and goes on to its balloon scene.
bool IsWalkedEvent(int32 state);
/// The first hero's stages that no other writer lays out (in the campaigns that lack them) get
/// the same walk with an exit warp at its end, which clears the stage for any hero who walks into it.
/// True when the file `hero` reads for `state` is such a walk (the later two campaigns read
/// the "_v2" files, the first two the plain ones).
bool IsWarpStage(int32 state, uint32 hero);
/// The balloon scenes that carry the king from a cleared stage to his airship.
bool IsBalloonScene(int32 state);

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleKingStages
