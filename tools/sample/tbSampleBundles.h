#pragma once

#include <string>

/// The animation bundles the game needs from boot on, drawn here from simple shapes:
/// "menus/cursors.anb" and "HUD/savingIcon.anb", written under the data folder.
namespace tbSampleBundles {

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleBundles
