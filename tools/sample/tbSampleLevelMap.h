#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"

/// The level map of the sample data, shared by the first three campaigns (and its demo pair):
/// its level ("levels/maps/levelMap.lvb": named points in milestone groups, the cover points,
/// a lock, an encounter's node and the splines that link them), its layers ("PATHS",
/// "PATHS_SP", "cloudcover"), its archive, the panel layout "menus/levelMap.mnb", the node and
/// marker bundles and the map texts.
namespace tbSampleLevelMap {

/// Where the sample's nodes stand, in units: the plains at the left, the way east along y 0.
constexpr float kPlainsX = 0.0f;
constexpr float kStageTwoX = 8.0f;
constexpr float kVillageX = 16.0f;
constexpr float kStageThreeX = 24.0f;
/// The lock beyond the third stage, which opens once that stage is cleared.
constexpr float kLockX = 32.0f;
constexpr float kRowY = 0.0f;
/// A plain node above the second stage, reached by the only way up.
constexpr float kUpperY = 6.4f;
/// The tower node beyond the fifth milestone, above the village.
constexpr float kTowerY = 8.0f;
/// The cover points' x, cover 0 to 4.
constexpr float kCoverX[5] = {-4.0f, 12.0f, 20.0f, 28.0f, 36.0f};

/// One sequence of a map bundle: its name, frame count and colour.
struct Sequence {
    const char* name;
    int frames;
    unsigned colour;
};
/// A bundle of solid square frames, `size` pixels wide, one sequence per row; a dark stripe
/// that moves a pixel a frame tells the frames apart. The king's map writes its own with it.
std::vector<uint8> Bundle(const Sequence* sequences, size_t count, int size);

bool Write(const std::string& folder, std::string* error);
/// The texts the map panel shows, for "loctext/menus.stb".
std::vector<std::pair<std::string, std::string>> MenuStrings();

}  // namespace tbSampleLevelMap
