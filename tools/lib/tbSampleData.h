#pragma once

#include <string>

/// Builds the sample data folder: every archive and file the game opens, made by our tools.
namespace tbSampleData {

bool Build(const std::string& folder, std::string* error);

}  // namespace tbSampleData
