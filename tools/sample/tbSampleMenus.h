#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The menu kit's bundles, drawn from simple shapes with a colour per piece: the tiled
/// frames' pieces ("HUD/hudTiles.anb", "dialogue/textBG.anb"), the corner cursors, the
/// inventory and store cursors, the eleven button-glyph bundles with every sequence of the
/// glyph tables, and the text ribbons' ornaments.
namespace tbSampleMenus {

/// One tile in pixels; pieces are drawn from the top-left of their cell.
constexpr int32 kTilePixels = 16;
/// A glyph's key cap in pixels.
constexpr int32 kGlyphPixels = 12;

/// The colour (red in the lowest byte) of a frame piece's border; its inner part is the same
/// colour at half strength.
uint32 PieceColour(const std::string& piece);
uint32 PieceInnerColour(const std::string& piece);
/// The colour of the key caps of a glyph bundle.
uint32 GlyphColour(const std::string& bundle);

/// Every piece name the frame styles of one bundle use, without repeats.
std::vector<std::string> PieceNames(const char* bundle);
/// Every sequence the glyph tables name for a bundle, "Default" and the blank caps included.
std::vector<std::string> GlyphSequences(const char* bundle);

std::vector<uint8> TileBundle(const char* bundle);
std::vector<uint8> GlyphBundle(const char* bundle);

/// Writes every bundle under `folder` (which must exist).
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleMenus
