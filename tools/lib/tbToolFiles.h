#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// Whole-file helpers shared by the tools.
namespace tbToolFiles {
bool Read(const std::string& path, std::vector<uint8>* out, std::string* error);
bool Write(const std::string& path, const std::vector<uint8>& data, std::string* error);
}  // namespace tbToolFiles
