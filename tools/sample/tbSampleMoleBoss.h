#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The mole minion boss's sample bundle, drawn from simple shapes: every sequence it plays, its
/// pole, a "projectile_point" on the shot frames, a "blade_point" on the shake frames and an
/// "extended" mark on the thrust's last frame.
namespace tbSampleMoleBoss {

constexpr const char* kPath = "enemies/moleMinionEX.anb";
/// The figure in pixels (feet at the origin).
constexpr int kW = 48, kH = 60;

/// The boss's room of the enemy gym, from its left edge in units: the boss stands at the room's
/// middle (it steps out to the left wall and walks in), and a rat rope balloon waits hidden
/// above the room for its death.
constexpr float kBossX = 20.0f, kBalloonX = 30.0f, kBalloonHeight = 6.0f;
constexpr unsigned short kTypeBoss = 391, kTypeRope = 323;
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleMoleBoss
