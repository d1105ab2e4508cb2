#pragma once

#include <string>
#include <utility>
#include <vector>

/// The file transfer screen's sample data: its layout "menus/fileTransfer.mnb" (items 3 to 28
/// over the pages "base", "main", the five confirmation pages and "uploading", "downloading"
/// and "complete"), the direction arrow "menus/arrowIcon.anb" and the screen's texts.
namespace tbSampleTransfer {

/// Rows of "loctext/menus.stb" (key, English text).
std::vector<std::pair<std::string, std::string>> MenuStrings();
/// Writes the layout and the arrow under `folder` (which must exist).
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleTransfer
