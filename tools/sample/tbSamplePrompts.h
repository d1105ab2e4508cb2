#pragma once

#include <string>
#include <utility>
#include <vector>

/// The prompts' sample data: their menu strings (every message kind's title and text, the
/// default names, the level intro lines, the join and display texts), page "nameEntry" of
/// "menus/fileSelect.mnb", the join and figure pages of "menus/coop.mnb" and
/// "menus/figlink.mnb", and the play clock of "HUD/HUD.anb".
namespace tbSamplePrompts {

/// Rows of "loctext/menus.stb" (key, English text; every language shows the same).
std::vector<std::pair<std::string, std::string>> MenuStrings();

/// Writes the layouts and the bundle under `folder`.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSamplePrompts
