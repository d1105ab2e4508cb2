#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The smallest animation bundle the engine accepts: named sequences (type 8 nodes) and
/// frames (type 9 nodes), each frame with one type-1 child whose offset field at 32 refers
/// to its bulk data.
namespace tbAnbWriter {

std::vector<uint8> Build(const std::vector<std::string>& sequenceNames,
                         const std::vector<std::vector<uint8>>& frameData);

}  // namespace tbAnbWriter
