#pragma once

#include <string>
#include <utility>
#include <vector>

/// The pause and options screens' sample data: every page and item id of "menus/options.mnb"
/// and "menus/pause.mnb", and the texts of their entries, settings, values and languages.
namespace tbSampleOptions {

/// Rows of "loctext/menus.stb" (key, English text; every language shows the same).
std::vector<std::pair<std::string, std::string>> MenuStrings();

/// Writes both layouts under `folder`.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleOptions
