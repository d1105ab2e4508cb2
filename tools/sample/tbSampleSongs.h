#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"

#include "tbMenuLayoutWriter.h"

/// The songs' sample data: the sound test's layout "menus/soundTest.mnb" and its archive
/// "sound_test.pak", the bard and the dancer ("NPCs/bardRuzeze.anb", "NPCs/dancer.anb") with
/// their idle and performing sequences, the song scroll "objects/songScroll.anb", the song
/// sheet's pages "song" and "song_devove" of "menus/shop.mnb", and the texts of both screens
/// and of every song; it carries the file transfer screen's data along (tbSampleTransfer).
namespace tbSampleSongs {

/// Rows of "loctext/menus.stb" (key, English text).
std::vector<std::pair<std::string, std::string>> MenuStrings();
/// Writes the layouts, archive and bundles under `folder` (which must exist).
bool Write(const std::string& folder, std::string* error);
constexpr const char* kDancerPath = "NPCs/dancer.anb";
constexpr const char* kBardPath = "NPCs/bardRuzeze.anb";
/// The dancer's bundle: "idle" and every sequence of her routine, the travelling ones marked
/// "motion".
std::vector<uint8> BuildDancer();
/// The bard's bundle: "idle", "music1" to "music4" and "celebrate", with his "note_point".
std::vector<uint8> BuildBard();
/// The song sheet's pages "song" and "song_devove", for the shop layout's writer.
std::vector<tbMenuLayoutWriter::Page> SongSheetPages();

}  // namespace tbSampleSongs
