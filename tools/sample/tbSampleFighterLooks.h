#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "tbAnbBundleWriter.h"

/// Each versus fighter's own look in the sample data: its art, a figure in a body colour of its
/// own with one mark of what it is (a shovel, a crown, a whip...), which its grid cell and its
/// match plate (its match bundle's "Default", at half size), its box icon (at half size) and
/// every screen that shows its portrait draw. Fighters are counted by their row of the
/// character table.
namespace tbSampleFighterLooks {

constexpr int32 kFighterCount = 20;
/// The light colour every fighter's mark is drawn in.
constexpr uint32 kMarkColour = 0xffe8e8e8u;

/// The body colour of fighter `entry`'s art (0 to 19); 0 outside.
uint32 BodyColour(int32 entry);
/// Whether palette `palette` of the palette table is one of a fighter's battle palettes, and
/// whose (`entry`) and which choice (`choice`).
bool FindBattlePalette(int32 palette, int32* entry, int32* choice);
/// The colour fighter `entry`'s battle palette of choice `choice` holds at place `place` of the
/// global palette: its body, trim and eye (choice 0 in its own colours, the others lighter,
/// darker and tinted); 0 at the places it leaves as the global palette has them.
uint32 BattleColour(int32 entry, int32 choice, int32 place);
/// The bundle of fighter `entry`'s large art ("characterSelectIcon", "idle" and "Default").
std::string ArtPath(int32 entry);
/// The bundle of its box icon, the art at half size ("characterSelectIcon" and "idle").
std::string IconPath(int32 entry);
/// Whether pixel (`x`, `y`) of the art's 64-pixel square (y down) lies in the figure every
/// fighter and the random entries stand as: a head and a body.
bool IsFigurePixel(int32 x, int32 y);
/// The art's one picture: the fighter's figure and its mark.
tbAnbBundleWriter::Picture ArtPicture(int32 entry);
std::vector<uint8> ArtBundle(int32 entry);
std::vector<uint8> IconBundle(int32 entry);
/// The default fighter's sequences for fighter `entry`'s match bundle, after its own ones
/// (named in `own`), with its art at half size as the grid and plate portrait ("Default").
void AddFighterSequences(tbAnbBundleWriter& w, std::vector<std::string>* own, int32 entry);
/// Writes every fighter's art under `folder`.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleFighterLooks
