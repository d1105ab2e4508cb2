#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"

class tbAnbBundleWriter;

/// The item icons' sample data: a bundle for each icon bundle the item table names, holding
/// every sequence its rows and the sub-weapon slots play with as many frames as they step to
/// (each frame a square showing its number), the "JPN" variant of the relics, the curio frame
/// and the decree backdrop; and the texts of every row's keys.
namespace tbSampleItems {

/// One sequence an icon plays: the bundle, the sequence and how many frames it must hold.
struct IconNeed {
    std::string bundle;
    std::string sequence;
    int32 frames = 1;
};

/// Everything the item and sub-weapon icons play, one entry per bundle and sequence.
std::vector<IconNeed> IconNeeds();

/// Whether another writer makes this bundle; that writer adds the icons' sequences to it
/// with AddIconSequences.
bool IsMadeElsewhere(const std::string& bundle);

/// Adds to a bundle made elsewhere every sequence the icons play from it, each frame of them
/// showing `frame` of that bundle. The bundle must not hold these sequences already.
void AddIconSequences(const std::string& bundle, tbAnbBundleWriter* writer, int32 frame);

/// Rows of "loctext/menus.stb": each item row's name, description and prompt key.
std::vector<std::pair<std::string, std::string>> MenuStrings();

/// Writes every icon bundle no other writer makes under `folder`.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleItems
