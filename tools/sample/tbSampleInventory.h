#pragma once

#include <string>
#include <utility>
#include <vector>

/// The in-play inventory's sample data: every page and item of "menus/inventory.mnb", the
/// window's background art and the texts of the tabs, hints and curio upgrades.
namespace tbSampleInventory {

constexpr const char* kLayoutPath = "menus/inventory.mnb";
constexpr const char* kBackgroundPath = "menus/inventoryBackground.anb";
constexpr const char* kCheaterPath = "cards/cardCheater.anb";

bool Write(const std::string& folder, std::string* error);
std::vector<std::pair<std::string, std::string>> MenuStrings();

}  // namespace tbSampleInventory
