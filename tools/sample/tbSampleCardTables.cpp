#include "tbSampleCardTables.h"

#include <cstdlib>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbToolFiles.h"

namespace {

using Writer = tbAnbBundleWriter;

constexpr uint32 kTableTilePixels = 16;
// One room of 32 x 22 tiles covers the whole view around the board; its first tile's centre
// lies at (-24.0, 16.0) once the match has offset the layers by (0.8, 0.8), so that every
// board cell covers three by three whole tiles.
constexpr uint32 kTableRoomW = 32, kTableRoomH = 22;
constexpr f32 kTableOriginX = -24.8f, kTableOriginY = 15.2f;
constexpr int32 kCellPixels = 48;  ///< a board cell in pixels (4.8 units)

struct TableColourSet {
    uint32 table, tableGrain;  ///< the table top around the board
    uint32 play;               ///< under a place cell
    uint32 grave;              ///< under a graveyard cell
};

// RGBA words, red lowest.
constexpr TableColourSet kTableColours[tbSampleCardTables::kTableCount] = {
    {0xff21456eu, 0xff1a3858u, 0xff3c7a4au, 0xff2a3440u},  // wood: brown boards, green felt
    {0xff30305au, 0xff262646u, 0xff4a5a8au, 0xff1c1c30u},  // cinder citadel: soot and embers
    {0xff3a6a3au, 0xff2e562eu, 0xff70b890u, 0xff203a28u},  // hawfel: moss
    {0xff6a5a4au, 0xff58483au, 0xffa09080u, 0xff3a3028u},  // tower: grey stone
    {0xff401828u, 0xff34121eu, 0xff905068u, 0xff200810u},  // cardia: night
};

uint32 TableShade(uint32 colour, int32 percent) {
    uint32 out = colour & 0xff000000u;
    for (int32 shift = 0; shift < 24; shift += 8) {
        const int32 c = int32((colour >> shift) & 0xffu) * percent / 100;
        out |= uint32(c > 255 ? 255 : c) << shift;
    }
    return out;
}

/// Three 16-pixel tiles side by side: the table top with a grain, the play felt, the grave.
tbLayerWriter::Image TableTileSheet(const TableColourSet& c) {
    tbLayerWriter::Image sheet;
    sheet.width = 3 * kTableTilePixels;
    sheet.height = kTableTilePixels;
    sheet.compress = true;
    for (uint32 y = 0; y < kTableTilePixels; ++y) {
        for (uint32 x = 0; x < sheet.width; ++x) {
            const uint32 tile = x / kTableTilePixels, tx = x % kTableTilePixels;
            uint32 colour = c.grave;
            if (tile == 0) colour = (y % 8 == 3 || (tx + 3 * y) % 13 == 0) ? c.tableGrain : c.table;
            if (tile == 1) colour = ((tx + y) % 6 == 0) ? TableShade(c.play, 90) : c.play;
            if (tile == 2 && ((tx ^ y) & 4) != 0) colour = TableShade(c.grave, 120);
            sheet.pixels.push_back(colour);
        }
    }
    return sheet;
}

tbLayerWriter::Layer FilledTableLayer(const char* name, f32 depth, uint32 image, uint32 uvBase, uint16 tile) {
    tbLayerWriter::Layer layer;
    layer.name = name;
    layer.depth = depth;
    layer.batches = {{1, image, 0, 0, uvBase}};
    layer.roomsAcross = 1;
    layer.roomsDown = 1;
    layer.originX = kTableOriginX;
    layer.originY = kTableOriginY;
    layer.rooms.push_back(std::vector<uint16>(kTableRoomW * kTableRoomH, tile));
    return layer;
}

Writer::Picture FrameBorder(int32 size, int32 width, uint32 colour) {
    return Writer::ShapePicture(size, size, colour, [size, width](int32 x, int32 y) {
        return x < width || y < width || x >= size - width || y >= size - width;
    });
}

/// The cell frames of one table kind: the play cell's "active" border, the twelve graveyard
/// pieces (a border and a headstone, with a notch toward each play neighbour), the four pegs
/// and the four strips.
std::vector<uint8> CardFrameBundle(uint32 rim, uint32 grave) {
    Writer w;
    const auto add = [&w](const char* name, const Writer::Picture& picture, f32 left, f32 top) {
        w.AddSequenceFrame(w.AddSequence(name), w.AddFrame(picture, left, top), 0.1f);
    };
    const f32 half = f32(kCellPixels) * 0.5f;
    add("active", FrameBorder(kCellPixels, 2, rim), -half, -half);
    const struct {
        const char* name;
        bool right, left, up, down;
    } graves[] = {
        {"graveyardSurrounded", true, true, true, true}, {"graveyardLeftRight", true, true, false, false},
        {"graveyardUpDown", false, false, true, true},   {"graveyardDownRight", true, false, false, true},
        {"graveyardDownLeft", false, true, false, true}, {"graveyardUpLeft", false, true, true, false},
        {"graveyardUpRight", true, false, true, false},  {"graveyardLeft", true, false, false, false},
        {"graveyardRight", false, true, false, false},   {"graveyardDown", false, false, false, true},
        {"graveyardUp", false, false, true, false},      {"graveyardNone", false, false, false, false},
    };
    for (const auto& g : graves) {
        const Writer::Picture picture = Writer::ShapePicture(kCellPixels, kCellPixels, grave, [&g](int32 x, int32 y) {
            const bool stone = x >= 19 && x < 29 && y >= 16 && y < 32 && !(y < 19 && (x < 21 || x >= 27));
            const bool mid = (x >= 18 && x < 30) || (y >= 18 && y < 30);
            const bool notch = mid && ((g.right && x >= kCellPixels - 2) || (g.left && x < 2) || (g.up && y < 2) ||
                                       (g.down && y >= kCellPixels - 2));
            const bool rim = x < 2 || y < 2 || x >= kCellPixels - 2 || y >= kCellPixels - 2;
            return stone || (rim && !notch);
        });
        add(g.name, picture, -half, -half);
    }
    const Writer::Picture peg = Writer::ShapePicture(8, 8, rim, [](int32 x, int32 y) { return x < 3 || y < 3; });
    // A peg's arms point along the names' two directions from its corner.
    Writer::Picture flipped[4] = {peg, peg, peg, peg};
    for (int32 y = 0; y < 8; ++y) {
        for (int32 x = 0; x < 8; ++x) {
            const uint32 p = peg.pixels[size_t(y * 8 + x)];
            flipped[1].pixels[size_t((7 - y) * 8 + (7 - x))] = p;  // up and left
            flipped[2].pixels[size_t(y * 8 + (7 - x))] = p;        // down and left
            flipped[3].pixels[size_t((7 - y) * 8 + x)] = p;        // up and right
        }
    }
    add("pegDownRight", flipped[0], -half - 2.0f, -half - 2.0f);
    add("pegUpLeft", flipped[1], half - 6.0f, half - 6.0f);
    add("pegDownLeft", flipped[2], half - 6.0f, -half - 2.0f);
    add("pegUpRight", flipped[3], -half - 2.0f, half - 6.0f);
    const uint32 strip = TableShade(rim, 70);
    add("stripUp", Writer::SolidPicture(kCellPixels, 3, strip), -half, -half - 3.0f);
    add("stripDown", Writer::SolidPicture(kCellPixels, 3, strip), -half, half);
    add("stripLeft", Writer::SolidPicture(3, kCellPixels, strip), -half - 3.0f, -half);
    add("stripRight", Writer::SolidPicture(3, kCellPixels, strip), half, -half);
    return w.Build();
}

std::vector<uint8> CardCoinBundle() {
    Writer w;
    const int32 heads = w.AddFrame(Writer::DiscPicture(16, 0xff30c0f0u), -8.0f, -8.0f);
    const int32 tails = w.AddFrame(Writer::DiscPicture(16, 0xffc0c0c0u), -8.0f, -8.0f);
    const int32 edge = w.AddFrame(Writer::SolidPicture(16, 3, 0xff2090c0u), -8.0f, -1.5f);
    w.AddSequenceFrame(w.AddSequence("coinHeadsLand"), heads, 0.5f);
    w.AddSequenceFrame(w.AddSequence("coinTailsLand"), tails, 0.5f);
    // The storm's strike on the coin: heads, lit and dark.
    const int32 zapped = w.AddSequence("coinHeadsZapped");
    for (int32 frame : {heads, edge}) w.AddSequenceFrame(zapped, frame, 0.05f);
    const int32 flip = w.AddSequence("coinFlip");
    for (int32 frame : {heads, edge, tails, edge}) w.AddSequenceFrame(flip, frame, 0.06f);
    return w.Build();
}

/// Four frames of a twinkle: a dot that grows into a cross and back.
std::vector<uint8> CardiaStarsBundle() {
    Writer w;
    const int32 s = w.AddSequence("cardiaStars");
    for (int32 size : {1, 2, 3, 2}) {
        const Writer::Picture star = Writer::ShapePicture(7, 7, 0xfff0e0ffu, [size](int32 x, int32 y) {
            return (x == 3 && std::abs(y - 3) <= size) || (y == 3 && std::abs(x - 3) <= size);
        });
        w.AddSequenceFrame(s, w.AddFrame(star, -3.5f, -3.5f), 0.15f);
    }
    return w.Build();
}

}  // namespace

namespace tbSampleCardTables {

const char* const kTablePaths[kTableCount] = {"levels/card/tableWood.ltb", "levels/card/tableCinderCitadel.ltb",
                                              "levels/card/tableHawfel.ltb", "levels/card/tableTower.ltb",
                                              "levels/card/tableCardia.ltb"};

std::vector<uint8> TableLayers(int32 kind, std::string* error) {
    const TableColourSet& c = kTableColours[kind >= 0 && kind < kTableCount ? kind : 0];
    tbLayerWriter w(kTableTilePixels, kTableRoomW, kTableRoomH);
    const uint32 image = w.AddImage(TableTileSheet(c));
    const f32 third = 1.0f / 3.0f;
    const uint32 uvBase =
        w.AddUvs({0.0f, 0.0f, third, 1.0f, third, 0.0f, 2.0f * third, 1.0f, 2.0f * third, 0.0f, 1.0f, 1.0f});
    // The table top lies in front; the match cuts it away over the cells to show the felt of a
    // place cell or the stone of a graveyard cell behind it.
    // The last table has no top: its board floats among the stars behind it.
    const bool open = kind == 4;
    w.AddLayer(FilledTableLayer("bg", 11.0f, image, uvBase, open ? 0 : 0x8001));
    w.AddLayer(FilledTableLayer("light", 11.5f, image, uvBase, 0x8002));
    w.AddLayer(FilledTableLayer("dark", 12.0f, image, uvBase, 0x8003));
    return w.Build(error);
}

std::vector<std::pair<std::string, std::vector<uint8>>> Bundles() {
    return {
        {"cards/cardFrame.anb", CardFrameBundle(0xffb0d8f0u, 0xff708090u)},
        {"cards/cardFrameCardia.anb", CardFrameBundle(0xff60d0ffu, 0xffa070c0u)},
        {"cards/carderCoin.anb", CardCoinBundle()},
        {"cards/cardiaStars.anb", CardiaStarsBundle()},
    };
}

std::vector<uint8> TallRibbonBundle() {
    Writer w;
    const uint32 colour = 0xff4068c0u;
    const int32 end = w.AddFrame(
        Writer::ShapePicture(24, 40, colour, [](int32 x, int32 y) { return std::abs(2 * y - 39) <= 39 - x; }), -24.0f,
        -20.0f);
    const int32 piece = w.AddFrame(Writer::SolidPicture(32, 36, colour), -16.0f, -18.0f);
    for (const char* s : {"textBarIntro", "textBarIntroGem"}) w.AddSequenceFrame(w.AddSequence(s), end, 0.1f);
    for (const char* s : {"textBarExtensionIntro", "textBarExtensionIntroGem"})
        w.AddSequenceFrame(w.AddSequence(s), piece, 0.1f);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/levels/card", error) || !tbToolFiles::MakeDirs(folder + "/menus", error))
        return false;
    for (int32 kind = 0; kind < kTableCount; ++kind) {
        const std::vector<uint8> bytes = TableLayers(kind, error);
        if (bytes.empty() || !tbToolFiles::Write(folder + "/" + kTablePaths[kind], bytes, error)) return false;
    }
    return tbToolFiles::Write(folder + "/menus/textRibbonTall.anb", TallRibbonBundle(), error);
}

}  // namespace tbSampleCardTables
