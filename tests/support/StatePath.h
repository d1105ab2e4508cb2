#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The states a scene passed through, one entry each time the state changed: what the scene
/// tests record and compare.
namespace StatePath {

/// Whether `path` passes through the states of `in` in that order, with others between.
bool InOrder(const std::vector<int32>& path, const std::vector<int32>& in);
/// Adds `state` to `path` unless it is the state the path ends in.
void Note(std::vector<int32>& path, int32 state);
/// "4 37 40 " for a failure message.
std::string Text(const std::vector<int32>& path);

}  // namespace StatePath
