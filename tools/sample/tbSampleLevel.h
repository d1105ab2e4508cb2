#pragma once

#include <string>

/// One small level for the sample data folder: "levels/sample/sample.lvb" (ground, rooms,
/// a few spawn points, music) and its scenery "levels/sample/sample.ltb" (a play field and a
/// parallax sky), written under the data folder.
namespace tbSampleLevel {

constexpr const char* kLevelPath = "levels/sample/sample.lvb";
constexpr const char* kLayerPath = "levels/sample/sample.ltb";

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleLevel
