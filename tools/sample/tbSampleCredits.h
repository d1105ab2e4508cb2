#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"

/// The sample data of the credits and the all-campaigns message: the roll table
/// "menus/credits.stb" inside "credits_roll.pak" (rows of every format, platform and campaign
/// tags, two-column blocks, a wrapped entry, anim rows, the "stats" and the "th" rows), the
/// campaign and versus archives the credits load, the backdrop bundles (the reaper's locket,
/// tower and stars, the versus glass and its shards, the target head) and their texts.
namespace tbSampleCredits {

/// Rows of "loctext/menus.stb" (key, English text).
std::vector<std::pair<std::string, std::string>> MenuStrings();
/// The roll table with the seven named columns and one column per language.
std::vector<uint8> CreditsTable();

/// Writes the archives and bundles under `folder` (which must exist).
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleCredits
