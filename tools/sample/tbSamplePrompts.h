#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"

/// The prompts' sample data: their menu strings (every message kind's title and text, the
/// default names, the level intro lines, the join and display texts), page "nameEntry" of
/// "menus/fileSelect.mnb", the join and figure pages of "menus/coop.mnb" and
/// "menus/figlink.mnb", and the play clock of "HUD/HUD.anb".
namespace tbSamplePrompts {

/// Rows of "loctext/menus.stb" (key, English text; every language shows the same).
std::vector<std::pair<std::string, std::string>> MenuStrings();

/// "HUD/HUD.anb": the clock, item icons, co-op arrow, bubbles, meters and gems, packed into one
/// texture so the HUD's instanced renderer can draw them.
std::vector<uint8> HudBundle();

/// Writes the layouts and the bundle under `folder`.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSamplePrompts
