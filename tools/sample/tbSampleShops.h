#pragma once

#include <string>
#include <utility>
#include <vector>

/// The shops' sample data: the layouts "menus/shop.mnb", "menus/cardShop.mnb",
/// "menus/recipeShop.mnb" and "menus/relicUpgradeShop.mnb" with their windows and texts, and
/// every shop, exit, trade, upgrade and item-information text.
namespace tbSampleShops {

bool Write(const std::string& folder, std::string* error);
/// Rows of "loctext/menus.stb" (key, English text; every language shows the same).
std::vector<std::pair<std::string, std::string>> MenuStrings();

}  // namespace tbSampleShops
