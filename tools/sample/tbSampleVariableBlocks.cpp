#include "tbSampleVariableBlocks.h"

#include <string>

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleVariableBlocks {

namespace {

using Writer = tbAnbBundleWriter;

constexpr int32 kVariableTilePixels = 16;
constexpr uint32 kVariableDirtColor = 0xff2050a0u;
constexpr uint32 kVariableSandColor = 0xff70c0e0u;
constexpr uint32 kVariableDoubleDigColor = 0xff104080u;
constexpr uint32 kVariableCrackColor = 0xff101010u;

/// The border pieces by the sides they are open to: left, up, right, down.
struct VariablePiece {
    const char* name;
    bool left, up, right, down;
};
constexpr VariablePiece kVariableTilePieces[] = {
    {"midMid", 1, 1, 1, 1},   {"midBottom", 1, 1, 1, 0},  {"midTop", 1, 0, 1, 1},  {"rightMid", 1, 1, 0, 1},
    {"leftMid", 0, 1, 1, 1},  {"vMid", 0, 1, 0, 1},       {"hMid", 1, 0, 1, 0},    {"rightBottom", 1, 1, 0, 0},
    {"rightTop", 1, 0, 0, 1}, {"leftBottom", 0, 1, 1, 0}, {"leftTop", 0, 0, 1, 1}, {"vTop", 0, 0, 0, 1},
    {"vBottom", 0, 1, 0, 0},  {"hRight", 1, 0, 0, 0},     {"hLeft", 0, 0, 1, 0},
};
constexpr const char* kVariableRectPieces[] = {"midMid",  "leftBottom", "rightBottom", "leftTop",  "rightTop",
                                               "leftMid", "rightMid",   "midTop",      "midBottom"};

/// A tile with a dark rim on its closed sides, and a crack across it when cracked.
Writer::Picture VariablePicture(const VariablePiece& piece, uint32 colour, bool cracked) {
    return Writer::ShapePicture(kVariableTilePixels, kVariableTilePixels, colour, [=](int32 x, int32 y) {
        const int32 last = kVariableTilePixels - 1;
        const bool rim = (!piece.left && x == 0) || (!piece.right && x == last) || (!piece.up && y == 0) ||
                         (!piece.down && y == last);
        if (cracked && x == y) return false;
        return !rim;
    });
}

void VariableAdd(Writer& w, const char* name, const Writer::Picture& picture) {
    const int32 frame = w.AddFrame(picture, 0.0f, -f32(kVariableTilePixels));
    const int32 s = w.AddSequence(name);
    w.AddSequenceFrame(s, frame, 1.0f);
}

VariablePiece RectPiece(const char* name) {
    for (const VariablePiece& piece : kVariableTilePieces) {
        if (std::string(piece.name) == name) return piece;
    }
    return kVariableTilePieces[0];
}

}  // namespace

std::vector<uint8> TileBundle(uint32 colour) {
    Writer w;
    for (const VariablePiece& piece : kVariableTilePieces) {
        VariableAdd(w, piece.name, VariablePicture(piece, colour, false));
        VariableAdd(w, (std::string(piece.name) + "Cracked").c_str(), VariablePicture(piece, colour, true));
    }
    const int32 form = w.AddSequence("form");
    for (int32 i = 0; i < kFormFrames; ++i) {
        const uint32 shade = i % 2 ? colour : kVariableCrackColor;
        w.AddSequenceFrame(
            form, w.AddFrame(VariablePicture(kVariableTilePieces[0], shade, false), 0.0f, -f32(kVariableTilePixels)),
            kFormFrameSeconds);
    }
    return w.Build();
}

std::vector<uint8> RectBundle(uint32 colour) {
    Writer w;
    // A tiled frame draws every piece from one texture.
    w.SetPackedTexture(true);
    for (const char* name : kVariableRectPieces) {
        const VariablePiece piece = RectPiece(name);
        VariableAdd(w, name, VariablePicture(piece, colour, false));
        VariableAdd(w, (std::string(name) + "Cracked").c_str(), VariablePicture(piece, colour, true));
    }
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    const struct {
        const char* path;
        std::vector<uint8> bytes;
    } files[] = {{kDirtPath, TileBundle(kVariableDirtColor)},
                 {kSandPath, TileBundle(kVariableSandColor)},
                 {kDoubleDigPath, TileBundle(kVariableDoubleDigColor)},
                 {kDirtRectPath, RectBundle(kVariableDirtColor)},
                 {kDoubleDigRectPath, RectBundle(kVariableDoubleDigColor)}};
    for (const auto& file : files) {
        const std::string path = folder + "/" + file.path;
        if (!tbToolFiles::MakeDirsFor(path, error) || !tbToolFiles::Write(path, file.bytes, error)) return false;
    }
    return true;
}

}  // namespace tbSampleVariableBlocks
