#pragma once

#include <string>

#include "core/tbTypes.h"

/// The reaper's own copies of the ending levels, written over the shared ones: each holds the
/// cast, tiles, markers, storms and skiffs that his scenes look up, on the shared street of
/// three rooms with the ending camera's path.
namespace tbSampleReaperEndingLevels {

/// The reaper's level of an ending state, without its extension; empty for a state whose level
/// is the shared one.
std::string LevelBase(int32 state);
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleReaperEndingLevels
