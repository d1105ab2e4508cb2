#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The throwers' bundles of the sample data, drawn from simple shapes: the arc tosser with its
/// bomb, the crow bomber with its bottle, the lizard man with his sword and his ball. Every
/// sequence and node these classes play and read.
namespace tbSampleThrowers {

constexpr const char* kTosserPath = "enemies/arcTosser.anb";
constexpr const char* kCrowPath = "enemies/crowBomber.anb";
constexpr const char* kLizardPath = "enemies/lizardMan.anb";
constexpr const char* kLizardBallPath = "enemies/lizardManBall.anb";

/// Points in pixels from the sprite's origin (y up): the tosser's "throw_point" (from its
/// feet), the crow's "potion_point" (from its feet, under it) and the lizard man's
/// "projectile" (from his feet, at the hand).
constexpr float kThrowPointX = 6.0f, kThrowPointY = 20.0f;
constexpr float kPotionPointX = 0.0f, kPotionPointY = -10.0f;
constexpr float kProjectileX = 10.0f, kProjectileY = 14.0f;
/// The frame of "swordToss" from which the sword leaves the hand.
constexpr int kSwordLeavesFrame = 3;

bool WriteBundles(const std::string& folder, std::string* error);

/// The enemy gym's throwers' room, `left` its left edge and `floorTop` its floor's top in
/// units: floor, walls, a ceiling over the lizard men and a water belt under the crows.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
/// Tossers (anchored left and right, and the credits one), crows that carry bottles over the
/// water belt (one with its own drop range), a bottle hanging where the level put it, and a
/// plain and a dark lizard man under the ceiling.
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

}  // namespace tbSampleThrowers
