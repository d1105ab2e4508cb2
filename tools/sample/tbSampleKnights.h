#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The iron knights' bundles of the sample data: the Ruzeze knight, the mace knight and the
/// hawfel herder (its bird platform is the riders'), the chain mace's battle look, the tossed anchor
/// and the screen wrap's effect. Shapes only, with every sequence and node the knights and
/// the mace play and read.
namespace tbSampleKnights {

constexpr const char* kKnightPath = "enemies/ironRuzeze.anb";
constexpr const char* kMaceKnightPath = "enemies/ironRuzezeMace.anb";
constexpr const char* kHerderPath = "enemies/hawfelHerder.anb";
constexpr const char* kBattleMacePath = "objects/maceBallBattle.anb";
constexpr const char* kAnchorPath = "player/anchor.anb";
constexpr const char* kWrapEffectPath = "battle/screenWrapVFX.anb";

/// The mace knights' chain pivot, in pixels from the feet (y up).
constexpr float kChainPointX = 6.0f, kChainPointY = 20.0f;
/// The length in seconds of every frame of the sequences that play once.
constexpr float kOnceFrameSeconds = 0.05f;

bool WriteBundles(const std::string& folder, std::string* error);

/// The enemy gym's knight room, `left` units its left edge and `floorTop` its floor's top:
/// walls at both ends, a wall inside, a one-block platform with ledges on both sides.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
/// Its knights of every type and key, level maces of every variant and key (one riding a
/// "PLATFORM" that names no actor), mace knights of every type and a herder.
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

}  // namespace tbSampleKnights
