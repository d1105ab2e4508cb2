#include "tbSampleMenus.h"

#include "tbFontBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "core/tbHash.h"
#include "framework/InputGlyphTables.h"
#include "framework/TiledRectStyles.h"
#include "tbAnbBundleWriter.h"
#include "tbFontBuilder.h"
#include "tbToolFiles.h"

namespace {

using Writer = tbAnbBundleWriter;

constexpr uint32 kClear = 0u;
constexpr int32 kStripe = 3;

/// Which sides of a piece's cell carry its border stripe.
enum Edge : uint32 { kTop = 1, kBottom = 2, kLeft = 4, kRight = 8, kMiddle = 16, kSolid = 32 };

struct PieceShape {
    const char* name;
    uint32 edges;
};
// A corner or bar is drawn for the top-left corner or the top edge and turned for the others;
// overrides are drawn for the place they take.
const PieceShape kShapes[] = {
    {"black", kSolid},
    {"center", kSolid},
    {"corner", kTop | kLeft},
    {"bar", kTop},
    {"cornerOut", kTop | kLeft},
    {"cornerIn", kTop | kLeft},
    {"cornerThin", kTop | kLeft},
    {"cornerThinRounded", kTop | kLeft},
    {"cornerShort", kTop | kLeft},
    {"cornerShortUL", kTop | kLeft},
    {"cornerShortUR", kTop | kRight},
    {"cornerOutL", kTop | kRight},
    {"cornerThin2", kBottom | kLeft},
    {"fenmok", kBottom | kRight},
    {"barThin", kTop},
    {"barThin2", kTop},
    {"barNorth", kTop},
    {"barSouth", kBottom},
    {"barEast", kRight},
    {"barWest", kLeft},
    {"tileBarHCenter", kMiddle},
    {"tileBarHLeft", kMiddle | kLeft},
    {"tileBarHRight", kMiddle | kRight},
};

uint32 EdgesOf(const std::string& piece) {
    for (const PieceShape& s : kShapes) {
        if (piece == s.name) return s.edges;
    }
    return kTop | kLeft | kRight | kBottom;
}

/// A bright colour of its own for every name.
uint32 NameColour(const std::string& name) {
    const uint32 h = tbHash::HashString(name.c_str());
    const uint32 r = 0x50 + ((h >> 0) & 0xAF), g = 0x50 + ((h >> 8) & 0xAF), b = 0x50 + ((h >> 16) & 0xAF);
    return 0xFF000000u | (b << 16) | (g << 8) | r;
}

Writer::Picture PiecePicture(const std::string& piece) {
    const int32 n = tbSampleMenus::kTilePixels;
    const uint32 edges = EdgesOf(piece), border = tbSampleMenus::PieceColour(piece);
    const uint32 inner = tbSampleMenus::PieceInnerColour(piece);
    Writer::Picture p = Writer::SolidPicture(n, n, edges & kSolid ? border : inner);
    for (int32 y = 0; y < n; ++y) {
        for (int32 x = 0; x < n; ++x) {
            const bool on = ((edges & kTop) && y < kStripe) || ((edges & kBottom) && y >= n - kStripe) ||
                            ((edges & kLeft) && x < kStripe) || ((edges & kRight) && x >= n - kStripe) ||
                            ((edges & kMiddle) && y >= n / 2 - 2 && y < n / 2 + 2);
            if (on) p.pixels[size_t(y * n + x)] = border;
        }
    }
    return p;
}

const Writer::Picture& Dot() {
    static const Writer::Picture dot = Writer::SolidPicture(1, 1, kClear);
    return dot;
}

/// Sequences of one frame each; every frame after the first reuses the first's texture.
std::vector<uint8> SingleTextureBundle(const std::vector<std::string>& names,
                                       const std::function<Writer::Picture(const std::string&)>& draw, int32 size,
                                       f32 left, f32 top, const std::function<void(Writer&, int32)>& nodes = {}) {
    Writer w;
    w.SetSingleTexture(true);
    Writer::Picture atlas = Writer::SolidPicture(size * int32(names.size()), size, kClear);
    for (size_t i = 0; i < names.size(); ++i) Writer::Paste(draw(names[i]), size * int32(i), 0, &atlas);
    for (size_t i = 0; i < names.size(); ++i) {
        const Writer::Quad quad = {left, top, uint16(size * int32(i)), 0, uint16(size), uint16(size)};
        const int32 frame = w.AddFrame(i == 0 ? atlas : Dot(), {quad}, left, left + size, top, top + size);
        if (nodes) nodes(w, frame);
        w.AddSequenceFrame(w.AddSequence(names[i]), frame, 1.0f);
    }
    return w.Build();
}

void AddUnique(std::vector<std::string>& names, const char* name) {
    if (name && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

/// A corner bracket of `size` pixels, centred on the origin.
int32 AddBracket(Writer& w, uint32 edges, int32 size, uint32 colour) {
    const Writer::Picture p = Writer::ShapePicture(size, size, colour, [=](int32 x, int32 y) {
        return ((edges & kTop) && y < 2) || ((edges & kBottom) && y >= size - 2) || ((edges & kLeft) && x < 2) ||
               ((edges & kRight) && x >= size - 2);
    });
    return w.AddFrame(p, -size * 0.5f, -size * 0.5f);
}

std::vector<uint8> CornerCursorBundle(uint32 colour) {
    Writer w;
    const struct {
        const char* name;
        uint32 edges;
    } corners[] = {{"cursor_LL", kBottom | kLeft},
                   {"cursor_LR", kBottom | kRight},
                   {"cursor_UL", kTop | kLeft},
                   {"cursor_UR", kTop | kRight}};
    for (const auto& c : corners) w.AddSequenceFrame(w.AddSequence(c.name), AddBracket(w, c.edges, 6, colour), 1.0f);
    return w.Build();
}

/// A rectangle outline of w x h pixels centred on the origin, with its collision box.
int32 AddOutline(Writer& w, int32 width, int32 height, uint32 colour) {
    const Writer::Picture p = Writer::ShapePicture(
        width, height, colour, [=](int32 x, int32 y) { return x < 2 || y < 2 || x >= width - 2 || y >= height - 2; });
    const int32 frame = w.AddFrame(p, -width * 0.5f, -height * 0.5f);
    w.AddFrameNode(frame, Writer::Node::Rect("world_collision", 0.0f, 0.0f, width * 0.5f, height * 0.5f));
    return frame;
}

std::vector<uint8> InventoryZovaBundle() {
    Writer w;
    const uint32 colour = NameColour("inventoryZova");
    w.AddSequenceFrame(w.AddSequence("cursor"), AddBracket(w, kTop | kLeft, 6, colour), 1.0f);
    const Writer::Picture arrow =
        Writer::ShapePicture(8, 8, colour, [](int32 x, int32 y) { return std::abs(2 * x - 7) <= 7 - 2 * y; });
    w.AddSequenceFrame(w.AddSequence("topCursor"), w.AddFrame(arrow, -4.0f, -4.0f), 1.0f);
    // The inventory's tab icons, the king's tab bar (frame 0 lit, 1 dim), his row pages, the
    // heirloom marker and the cards page's cells.
    const int32 icon = AddBracket(w, kTop | kBottom | kLeft | kRight, 12, colour);
    const int32 dim = AddBracket(w, kTop | kBottom | kLeft | kRight, 12, Writer::HalfBright(colour));
    for (const char* s : {"heirlooms", "cards", "heirloomSelected", "deckEdit", "deckEdit_touch", "glossary",
                          "singleRow", "doubleRow", "doubleRowThin"}) {
        w.AddSequenceFrame(w.AddSequence(s), icon, 1.0f);
    }
    for (const char* s : {"tab", "cheaterFrame"}) {
        const int32 sequence = w.AddSequence(s);
        w.AddSequenceFrame(sequence, icon, 1.0f);
        w.AddSequenceFrame(sequence, dim, 1.0f);
    }
    return w.Build();
}

std::vector<uint8> StoreBundle() {
    Writer w;
    w.AddSequenceFrame(w.AddSequence("cursorLarge"), AddOutline(w, 32, 20, NameColour("store")), 1.0f);
    w.AddSequenceFrame(w.AddSequence("cursorLargeWide"), AddOutline(w, 48, 20, NameColour("store")), 1.0f);
    return w.Build();
}

std::vector<uint8> RibbonBundle(const std::string& name) {
    Writer w;
    const uint32 colour = NameColour(name);
    const Writer::Picture gem = Writer::ShapePicture(
        12, 12, colour, [](int32 x, int32 y) { return std::abs(2 * x - 11) + std::abs(2 * y - 11) <= 12; });
    const Writer::Picture bar =
        Writer::ShapePicture(16, 8, Writer::HalfBright(colour), [](int32, int32 y) { return y >= 2 && y < 6; });
    const Writer::Picture small = Writer::ShapePicture(
        8, 8, colour, [](int32 x, int32 y) { return std::abs(2 * x - 7) + std::abs(2 * y - 7) <= 8; });
    const Writer::Picture thin =
        Writer::ShapePicture(8, 4, Writer::HalfBright(colour), [](int32, int32 y) { return y >= 1 && y < 3; });
    const int32 gemFrame = w.AddFrame(gem, -6.0f, -6.0f);
    const int32 barFrame = w.AddFrame(bar, -8.0f, -4.0f);
    const int32 smallFrame = w.AddFrame(small, -4.0f, -4.0f);
    const int32 thinFrame = w.AddFrame(thin, -4.0f, -2.0f);
    for (const char* s : {"textBarIntroGem", "textBarIntro", "textBarFlashMystery", "textBarFlash"}) {
        w.AddSequenceFrame(w.AddSequence(s), gemFrame, 0.1f);
    }
    for (const char* s :
         {"textBarExtensionIntroGem", "textBarExtensionIntro", "textBarExtensionMystery", "textBarExtension"}) {
        w.AddSequenceFrame(w.AddSequence(s), barFrame, 0.1f);
    }
    w.AddSequenceFrame(w.AddSequence("subtitle"), smallFrame, 0.1f);
    w.AddSequenceFrame(w.AddSequence("subtitleExtension"), thinFrame, 0.1f);
    // The card slam the anim effects play from the card bundle.
    if (name == "carder") {
        for (const char* s : {"slammerEffect", "slammerEffectStopped"})
            w.AddSequenceFrame(w.AddSequence(s), gemFrame, 0.1f);
        // The item information prompt's card back: turning in, waiting and flipping over.
        for (const char* s : {"cardBack", "cardTurn", "cardFlip"}) {
            const int32 sequence = w.AddSequence(s);
            w.AddSequenceFrame(sequence, gemFrame, 0.1f);
            w.AddSequenceFrame(sequence, barFrame, 0.1f);
        }
        // The round call's plate: dark behind both the word and the number, which stand at
        // either end of it, so that either colour of the call reads on any screen behind it.
        constexpr int32 kPlateW = 80, kPlateH = 44;
        const Writer::Picture plate =
            Writer::ShapePicture(kPlateW, kPlateH, 0xff302418u, [](int32, int32) { return true; });
        Writer::Picture rimmed = plate;
        for (int32 y = 0; y < kPlateH; ++y) {
            for (int32 x = 0; x < kPlateW; ++x) {
                if (x < 2 || y < 2 || x >= kPlateW - 2 || y >= kPlateH - 2)
                    rimmed.pixels[size_t(y * kPlateW + x)] = 0xffd0d0d0u;
            }
        }
        w.AddSequenceFrame(w.AddSequence("roundPlate"), w.AddFrame(rimmed, -kPlateW * 0.5f, -kPlateH * 0.5f), 0.1f);
    }
    return w.Build();
}

}  // namespace

namespace tbSampleMenus {

uint32 PieceColour(const std::string& piece) {
    // A window's fill is dark, so that the menus' white and yellow texts read on it.
    const uint32 c = NameColour(piece);
    return EdgesOf(piece) & kSolid ? 0xFF000000u | ((c >> 2) & 0x3F3F3Fu) : c;
}

uint32 PieceInnerColour(const std::string& piece) {
    // As dark as a fill: the texts that stand on a frame's edge rows (a statistics panel's
    // player tag in the player's colour, a window's title) read on it.
    return 0xFF000000u | ((NameColour(piece) >> 2) & 0x3F3F3Fu);
}

uint32 GlyphColour(const std::string& bundle) { return NameColour(bundle); }

std::vector<std::string> PieceNames(const char* bundle) {
    std::vector<std::string> names;
    // The tab pages build frames from pieces no frame style names.
    if (std::strcmp(bundle, kTiledRectHudBundle) == 0) AddUnique(names, "barThin2");
    for (const TiledRectStyle& style : g_tiledRectStyles) {
        if (std::strcmp(style.bundle, bundle) != 0) continue;
        AddUnique(names, style.fill);
        AddUnique(names, style.corner);
        AddUnique(names, style.bar);
        for (const char* piece : style.corners) AddUnique(names, piece);
        for (const char* piece : style.bars) AddUnique(names, piece);
    }
    return names;
}

std::vector<std::string> GlyphSequences(const char* bundle) {
    std::vector<std::string> names;
    AddUnique(names, "Default");
    for (int32 set = 0; set < InputGlyphs::kSetCount; ++set) {
        if (std::strcmp(InputGlyphs::GetBundle(set), bundle) != 0) continue;
        if (set == InputGlyphs::kSet_Keyboard) {
            for (const InputGlyphs::KeyGlyph& key : InputGlyphs::g_keyGlyphs) AddUnique(names, key.sequence);
            AddUnique(names, InputGlyphs::kBlankKey);
            continue;
        }
        for (int32 code = 0; code < InputGlyphs::kPadRowCount; ++code) {
            AddUnique(names, InputGlyphs::FindPadSequence(set, code));
        }
        if (!InputGlyphs::IsTableSet(set)) AddUnique(names, InputGlyphs::kBlankButton);
    }
    return names;
}

std::vector<uint8> TileBundle(const char* bundle) {
    return SingleTextureBundle(PieceNames(bundle), &PiecePicture, kTilePixels, 0.0f, 0.0f);
}

/// The letters a glyph shows: a short name of the key or button its sequence stands for.
static std::string GlyphLabel(const std::string& sequence) {
    static const std::pair<const char*, const char*> kLabels[] = {
        {"ARROW_UP", "^"},    {"ARROW_DOWN", "V"},    {"ARROW_LEFT", "<"},    {"ARROW_RIGHT", ">"},
        {"DPAD_UP", "^"},     {"DPAD_DOWN", "V"},     {"DPAD_LEFT", "<"},     {"DPAD_RIGHT", ">"},
        {"LS_UP", "L^"},      {"LS_DOWN", "LV"},      {"LS_LEFT", "L<"},      {"LS_RIGHT", "L>"},
        {"RS_UP", "R^"},      {"RS_DOWN", "RV"},      {"RS_LEFT", "R<"},      {"RS_RIGHT", "R>"},
        {"STICK_UP", "^"},    {"STICK_DOWN", "V"},    {"STICK_LEFT", "<"},    {"STICK_RIGHT", ">"},
        {"DBUTTONS_UP", "^"}, {"DBUTTONS_DOWN", "V"}, {"DBUTTONS_LEFT", "<"}, {"DBUTTONS_RIGHT", ">"},
        {"BACKSPACE", "BSP"}, {"CAPS_LOCK", "CAP"},   {"ENTER", "ENT"},       {"KP_ENTER", "ENT"},
        {"SPACE", "SPC"},     {"NUMLOCK", "NUM"},     {"L_SHIFT", "SHF"},     {"R_SHIFT", "SHF"},
        {"L_CTRL", "CTL"},    {"R_CTRL", "CTL"},      {"L_ALT", "ALT"},       {"R_ALT", "ALT"},
        {"L_MOUSE", "LMB"},   {"R_MOUSE", "RMB"},     {"M_MOUSE", "MMB"},     {"X1_MOUSE", "X1"},
        {"X2_MOUSE", "X2"},   {"U_SCROLL", "WH^"},    {"D_SCROLL", "WHV"},    {"HOME", "HOM"},
        {"cross", "X"},       {"circle", "O"},        {"square", "[]"},       {"triangle", "^"},
        {"start", "STA"},     {"START", "STA"},       {"back", "BCK"},        {"select", "SEL"},
        {"SELECT", "SEL"},    {"+BUTTON", "+"},       {"-BUTTON", "-"},       {"CAPTURE", "CAP"},
        {"HOME", "HOM"},      {"Default", ""},        {"blank", ""},          {"button_blank", ""},
    };
    for (const auto& row : kLabels) {
        if (sequence == row.first) return row.second;
    }
    // Short names (A, LB, ZR, DEL, PGUP) stand as they are, cut to what a cap holds.
    return sequence.substr(0, 3);
}

std::vector<uint8> GlyphBundle(const char* bundle) {
    const uint32 colour = GlyphColour(bundle);
    constexpr int32 n = kGlyphPixels;
    // A single letter keeps the plain cap. A longer label widens its cap, every widened cap to
    // one width: three letters with the one-pixel border and two blank columns on either side.
    // That keeps a three-letter cap in a list's right-hand column clear of the frame beside it;
    // two letters get four blank columns on either side.
    auto labelWidth = [](const std::string& label) { return label.empty() ? 0 : int32(label.size()) * 4 - 1; };
    constexpr int32 kWideCap = 3 * 4 - 1 + 2 * (1 + 2);
    auto capWidth = [](const std::string& label) { return label.size() <= 1 ? n : kWideCap; };
    // A key cap standing on the glyph's origin, with the point texts are drawn from and the
    // box cursors bracket.
    auto cap = [&](const std::string& sequence) {
        // The key or button it stands for, in letters a player reads: up to three of the 3 x 5
        // shapes, centred on the cap.
        const std::string label = GlyphLabel(sequence);
        const int32 w = capWidth(label);
        Writer::Picture p = Writer::ShapePicture(
            w, n, colour, [w](int32 x, int32 y) { return x < 1 || y < 1 || x >= w - 1 || y >= kGlyphPixels - 1; });
        const int32 left = (w - labelWidth(label)) / 2, top = (n - 5) / 2;
        for (size_t c = 0; c < label.size(); ++c) {
            for (int32 y = 0; y < 5; ++y) {
                for (int32 x = 0; x < 3; ++x) {
                    if (tbFontBuilder::LetterDot(uint32(uint8(label[c])), x, y))
                        p.pixels[size_t((top + y) * w + left + int32(c) * 4 + x)] = 0xffffffffu;
                }
            }
        }
        return p;
    };
    // One texture: the caps side by side, each frame cut to its own cap's width.
    const std::vector<std::string> names = GlyphSequences(bundle);
    std::vector<Writer::Picture> caps;
    int32 atlasWidth = 0;
    for (const std::string& name : names) {
        caps.push_back(cap(name));
        atlasWidth += caps.back().width;
    }
    Writer::Picture atlas = Writer::SolidPicture(atlasWidth, n, kClear);
    Writer w;
    w.SetSingleTexture(true);
    int32 at = 0;
    for (const Writer::Picture& picture : caps) {
        Writer::Paste(picture, at, 0, &atlas);
        at += picture.width;
    }
    at = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const int32 width = caps[i].width;
        const Writer::Quad quad = {0.0f, -f32(n), uint16(at), 0, uint16(width), uint16(n)};
        const int32 frame = w.AddFrame(i == 0 ? atlas : Dot(), {quad}, 0.0f, f32(width), -f32(n), 0.0f);
        w.AddFrameNode(frame, Writer::Node::Point("text_offset", 0.0f, 0.0f));
        w.AddFrameNode(frame, Writer::Node::Rect("world_collision", width * 0.5f, n * 0.5f, width * 0.5f, n * 0.5f));
        w.AddSequenceFrame(w.AddSequence(names[i]), frame, 1.0f);
        at += width;
    }
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDir(folder + "/HUD", error) || !tbToolFiles::MakeDir(folder + "/dialogue", error) ||
        !tbToolFiles::MakeDir(folder + "/menus", error) || !tbToolFiles::MakeDir(folder + "/cards", error)) {
        return false;
    }
    std::vector<std::string> glyphBundles;
    for (const char* bundle : InputGlyphs::g_glyphBundles) AddUnique(glyphBundles, bundle);
    for (const std::string& bundle : glyphBundles) {
        if (!tbToolFiles::Write(folder + "/" + bundle, GlyphBundle(bundle.c_str()), error)) return false;
    }
    return tbToolFiles::Write(folder + "/" + kTiledRectHudBundle, TileBundle(kTiledRectHudBundle), error) &&
           tbToolFiles::Write(folder + "/" + kTiledRectTextBundle, TileBundle(kTiledRectTextBundle), error) &&
           tbToolFiles::Write(folder + "/menus/cornerCursor.anb", CornerCursorBundle(NameColour("cornerCursor")),
                              error) &&
           tbToolFiles::Write(folder + "/menus/cornerCursorBlackAndWhite.anb", CornerCursorBundle(0xFFFFFFFFu),
                              error) &&
           tbToolFiles::Write(folder + "/menus/inventoryZova.anb", InventoryZovaBundle(), error) &&
           tbToolFiles::Write(folder + "/menus/store.anb", StoreBundle(), error) &&
           tbToolFiles::Write(folder + "/menus/textRibbon.anb", RibbonBundle("textRibbon"), error) &&
           tbToolFiles::Write(folder + "/cards/carder.anb", RibbonBundle("carder"), error);
}

}  // namespace tbSampleMenus
