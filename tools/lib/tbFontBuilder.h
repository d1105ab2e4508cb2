#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// Builds bitmap fonts the engine's tbFont reads: simple pixel glyphs drawn into PNG pages
/// and the text descriptor (".fnt") that places them.
namespace tbFontBuilder {

struct Range {
    uint32 first, last;  ///< code points, both included
};

struct Kerning {
    uint32 first, second;
    int32 amount;  ///< pixels
};

struct Options {
    std::string name;           ///< descriptor file name without folder or extension
    std::vector<Range> ranges;  ///< the code points that get glyphs
    int32 pixelScale = 1;       ///< the 3 x 5 letter shapes are drawn this many pixels per dot
    int32 boxSize = 0;          ///< glyphs outside the letter shapes: a box this many pixels wide (0: 5 x scale)
    int32 lineHeight = 8;
    int32 base = 7;
    int32 xAdvance = 0;  ///< 0: the glyph width plus one dot
    int32 pageSize = 256;
    std::vector<Kerning> kernings;
};

struct Result {
    std::string descriptor;                 ///< the ".fnt" text
    std::vector<std::string> pageNames;     ///< file names of the pages, beside the descriptor
    std::vector<std::vector<uint8>> pages;  ///< PNG files
};

/// Lays the glyphs out over as many pages as they need.
bool Build(const Options& options, Result* out, std::string* error);
/// Builds and writes "<folder>/<name>.fnt" and its pages.
bool Write(const std::string& folder, const Options& options, std::string* error);

/// Whether the 3 x 5 letter shape of `code` has a dot at column `x`, row `y` (top-down); false
/// outside the shape and for codes without one.
bool LetterDot(uint32 code, int32 x, int32 y);

/// A PNG of RGBA words (red in the lowest byte), rows top-down.
std::vector<uint8> EncodePng(int32 width, int32 height, const std::vector<uint32>& pixels);

/// The fonts the game loads, with the alternatives of the languages whose characters the
/// base fonts lack.
std::vector<Options> GameFonts();

}  // namespace tbFontBuilder
