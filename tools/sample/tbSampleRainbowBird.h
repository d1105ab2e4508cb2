#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The rainbow bird's sample bundles, drawn from simple shapes: every sequence the bird and its
/// fireballs play. The rainbow it spits is the rainbow bridge's bundle (tbSampleRainbow).
namespace tbSampleRainbowBird {

constexpr const char* kBirdPath = "enemies/birdBoss.anb";
constexpr const char* kBallsPath = "enemies/birdBossRainbows.anb";
/// The bird in pixels, centred on its body.
constexpr int kW = 40, kH = 32;

/// The enemy gym's bird room, from its left edge in units: the bird over the middle of the
/// room and two slash lanterns in the air on either side of it.
constexpr float kBirdX = 20.0f, kBirdHeight = 4.0f, kLanternLeftX = 10.0f, kLanternRightX = 30.0f,
                kLanternHeight = 7.0f;
constexpr unsigned short kTypeBird = 285, kTypeLantern = 246;
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleRainbowBird
