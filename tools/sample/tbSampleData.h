#pragma once

#include <string>

/// Builds the sample data folder: every archive and file the game opens, made by our tools.
namespace tbSampleData {

/// The edition archive sets: 0 the full collection (the default), 1 to 4 one campaign each,
/// 5 the versus edition alone.
constexpr int kEditionCount = 6;
constexpr int kFullCollection = 0;

bool Build(const std::string& folder, std::string* error);
bool Build(const std::string& folder, int edition, std::string* error);
/// The archive names that make an edition (null-terminated list); null for a bad edition.
const char* const* GetEditionArchives(int edition);

}  // namespace tbSampleData
