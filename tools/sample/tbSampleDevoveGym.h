#pragma once

#include <string>

/// The alchemist's bomb gym of the sample data ("levels/gyms/devove_gym", the developer menu's
/// "Gyms|Devove#Gym"): one room with a floor that ends in a drop out of view on the right, a
/// raised block on the floor (two outer corners on top, two inner ones at its feet), a ceiling,
/// two walls one tile apart on the left and a ladder between them and the block. Bombs, tracers and vats are made by code, so the
/// room places none.
namespace tbSampleDevoveGym {

constexpr const char* kLevelPath = "levels/gyms/devove_gym.lvb";
constexpr const char* kLayerPath = "levels/gyms/devove_gym.ltb";
constexpr const char* kMainLayer = "PF_MAIN";

/// World units: the floor's top and its right end, the block, the ceiling and the walls' gap.
constexpr float kFloorTop = -8.0f;
constexpr float kFloorRight = 12.0f;
constexpr float kBlockLeft = 0.0f, kBlockRight = 4.8f, kBlockTop = -4.8f;
constexpr float kCeiling = 8.0f;
constexpr float kGapLeft = -16.0f, kGapRight = -14.4f;
/// A ladder on the floor between the walls and the block: its centre and its top.
constexpr float kLadderX = -8.0f, kLadderTop = 4.0f;
constexpr unsigned kLadderCategory = 0x40u;
/// Where the camera starts: the room's centre.
constexpr float kStartX = 0.0f, kStartY = 0.0f;

constexpr unsigned kTileColor = 0xff705040u;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleDevoveGym
