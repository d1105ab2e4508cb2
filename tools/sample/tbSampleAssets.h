#pragma once

#include <string>

/// The part of the sample data that the game's asset manager opens at boot: the global
/// archive with every palette image and the speaker tables, the localized text archives and
/// the archives of the menu states.
namespace tbSampleAssets {

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleAssets
