#pragma once

#include <string>
#include <utility>
#include <vector>

/// The alchemist's gear menus: the alchemy page with its slot and caption nodes, the "new"
/// frames, the bomb showcase and the touch page's borders, and the page's caption texts.
namespace tbSampleAlchemy {

bool Write(const std::string& folder, std::string* error);
std::vector<std::pair<std::string, std::string>> MenuStrings();

}  // namespace tbSampleAlchemy
