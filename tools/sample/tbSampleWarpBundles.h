#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The art of the warps, doors and challenge goals, drawn from simple shapes: the bonus warp
/// ("idle" with its "hangOnHands" node), the catapult and the king's catapult ("idle",
/// "activate", "retract", "broken"; the basket and frame rectangles "world_collision" and
/// "world_collision1" and the "basket" point), the flip doors at every body-swap path of their
/// two records ("idle", "flip", "flipExit"), the challenge goal and its co-op form ("base",
/// "fireIdle", "fireIgnite", "world_collision") and the goal's button ("up", "down",
/// "world_collision"). Tests build their fixtures from the same functions.
namespace tbSampleWarpBundles {

constexpr const char* kWarpPath = "objects/bonusWarp.anb";
constexpr const char* kCatapultPath = "objects/catapult.anb";
constexpr const char* kKingCatapultPath = "objects/catapultZova.anb";
constexpr const char* kGoalPath = "objects/challengeGoal.anb";
constexpr const char* kCoopGoalPath = "objects/challengeGoalCoop.anb";
constexpr const char* kGoalButtonPath = "objects/challengeGoalButton.anb";

/// The colours the art is drawn in (red in the lowest byte), which frame read-backs look for.
constexpr uint32 kWarpColor = 0xff40d0ffu;
constexpr uint32 kDoorColor = 0xff2060c0u;
constexpr uint32 kCatapultColor = 0xff1050a0u;
constexpr uint32 kGoalColor = 0xffa0a0a0u;
constexpr uint32 kFlameColor = 0xff20a0ffu;

// Where the nodes are, in pixels from the sprite's origin (y up).
constexpr f32 kWarpHandsX = 0.0f, kWarpHandsY = -6.0f;
constexpr f32 kBasketX = 14.0f, kBasketY = 12.0f;
constexpr f32 kBasketHalfX = 6.0f, kBasketHalfY = 2.0f;
constexpr f32 kFrameX = -4.0f, kFrameY = 6.0f;
constexpr f32 kFrameHalfX = 14.0f, kFrameHalfY = 6.0f;
constexpr f32 kGoalHalfX = 8.0f, kGoalHalfY = 32.0f;
constexpr f32 kButtonHalfX = 12.0f, kButtonHalfY = 4.0f;

std::vector<uint8> BonusWarp();
std::vector<uint8> Catapult();
std::vector<uint8> FlipDoor(uint32 colour);
std::vector<uint8> Goal(bool coop);
std::vector<uint8> GoalButton();

/// The paths of both flip door records (the hero's and the alchemist's) in every form.
std::vector<std::string> FlipDoorPaths();

/// Every bundle above under the data folder (its "objects" folder must exist).
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleWarpBundles
