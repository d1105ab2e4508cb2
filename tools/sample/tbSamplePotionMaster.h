#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The potion master's sample bundles, drawn from simple shapes: every sequence he and his
/// bottle play, a "potion_frame" mark and a "potion_point" on the rummage's throw frames, and
/// the ending fly-by's copy of the bottle. His figure and the bottle each carry their own
/// collision boxes on their frames, as they share one bundle.
namespace tbSamplePotionMaster {

constexpr const char* kPath = "enemies/potionsMaster.anb";
constexpr const char* kEndingPath = "enemies/potionsMasterEnding.anb";
/// The figure and the bottle in pixels (the figure's feet, the bottle's centre at the origin).
constexpr int kW = 24, kH = 64, kBottle = 8;
/// The throw point over his shoulder, in pixels from his feet (y up).
constexpr float kPotionPointX = -6.0f, kPotionPointY = 58.0f;
/// The rummage's frames and the one of each loop that throws.
constexpr int kRummageFrames = 5, kRummageThrowFrame = 2;
constexpr float kRummageFrameTime = 0.08f;

/// The enemy gym's potion room, from its left edge in units: the boss by his chest, two break
/// blocks stacked at the right wall, a wind that gusts across the room and a water belt on the
/// floor at the left.
constexpr float kBossX = 24.0f, kChestX = 28.0f, kBlockX = 37.6f, kBeltLeft = 3.2f, kWindX = 20.0f;
constexpr unsigned short kTypeBoss = 121, kTypeChest = 20, kTypeBreakBlock = 165, kTypeBelt = 113, kTypeWind = 181;
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSamplePotionMaster
