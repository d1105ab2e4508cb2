#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The guards' and the tospel's bundles of the sample data, and their room of the enemy
/// gym. Shapes only, with every sequence and node the guards and the tospel play and read.
namespace tbSampleGuards {

constexpr const char* kGuardPath = "enemies/guardEnemy.anb";
constexpr const char* kBattleGuardPath = "battle/guardEnemy.anb";
constexpr const char* kTospelPath = "enemies/tospel.anb";
constexpr const char* kTospelClawPath = "enemies/tospelClaw.anb";
/// The dialogue key of the guard that speaks before it fights (rows of the sample dialogue).
constexpr const char* kGuardDialogueKey = "GuardHalt";

/// The length in seconds of every frame of the sequences that play once.
constexpr float kOnceFrameSeconds = 0.05f;

/// Room-relative x and heights above the floor of the room's pieces, in units.
constexpr float kRoomW = 40.0f;
constexpr float kInnerWallX = 24.0f, kInnerWallH = 4.8f;
constexpr float kLedgeLeft = 28.8f, kLedgeRight = 35.2f, kLedgeH = 6.4f;
constexpr float kCeilingLeft = 4.8f, kCeilingRight = 14.4f, kCeilingH = 6.4f;
/// The shaft: two walls 3.2 apart, from kShaftBottomH to kShaftTopH above the floor.
constexpr float kShaftLeftWallX = 16.0f, kShaftGap = 3.2f, kShaftBottomH = 1.6f, kShaftTopH = 11.2f;

bool WriteBundles(const std::string& folder, std::string* error);

/// The room's level collision: `left` its left edge, `floorTop` its floor's top.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
/// Guards of every variant and entrance key and tospels of every type and placement, the
/// staged ones of every "credits" number and the window ones of every "windowBreakIndex".
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

}  // namespace tbSampleGuards
