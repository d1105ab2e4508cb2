#include "tbFontBuilder.h"

#include <lodepng.h>

#include <cstdarg>
#include <cstdio>

#include "tbToolFiles.h"

namespace tbFontBuilder {

namespace {

// 3 x 5 letter shapes, rows top-down; '#' is a dot. Lower case uses the upper-case shapes.
struct Shape {
    char code;
    const char* rows[5];
};

constexpr Shape kShapes[] = {
    {' ', {"...", "...", "...", "...", "..."}},  {'!', {".#.", ".#.", ".#.", "...", ".#."}},
    {'"', {"#.#", "#.#", "...", "...", "..."}},  {'#', {"#.#", "###", "#.#", "###", "#.#"}},
    {'$', {".##", "##.", ".#.", ".##", "##."}},  {'%', {"#.#", "..#", ".#.", "#..", "#.#"}},
    {'&', {".#.", "#.#", ".#.", "#.#", ".##"}},  {'\'', {".#.", ".#.", "...", "...", "..."}},
    {'(', {"..#", ".#.", ".#.", ".#.", "..#"}},  {')', {"#..", ".#.", ".#.", ".#.", "#.."}},
    {'*', {"...", "#.#", ".#.", "#.#", "..."}},  {'+', {"...", ".#.", "###", ".#.", "..."}},
    {',', {"...", "...", "...", ".#.", "#.."}},  {'-', {"...", "...", "###", "...", "..."}},
    {'.', {"...", "...", "...", "...", ".#."}},  {'/', {"..#", "..#", ".#.", "#..", "#.."}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}},  {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}},  {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},  {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}},  {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}},  {'9', {"###", "#.#", "###", "..#", "###"}},
    {':', {"...", ".#.", "...", ".#.", "..."}},  {';', {"...", ".#.", "...", ".#.", "#.."}},
    {'<', {"..#", ".#.", "#..", ".#.", "..#"}},  {'=', {"...", "###", "...", "###", "..."}},
    {'>', {"#..", ".#.", "..#", ".#.", "#.."}},  {'?', {"###", "..#", ".##", "...", ".#."}},
    {'@', {"###", "#.#", "###", "#..", "###"}},  {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'B', {"##.", "#.#", "##.", "#.#", "##."}},  {'C', {".##", "#..", "#..", "#..", ".##"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}},  {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}},  {'G', {".##", "#..", "#.#", "#.#", ".##"}},
    {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},  {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'J', {"..#", "..#", "..#", "#.#", ".#."}},  {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}},  {'M', {"#.#", "###", "###", "#.#", "#.#"}},
    {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},  {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}},  {'Q', {".#.", "#.#", "#.#", "##.", ".##"}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},  {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}},  {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},  {'W', {"#.#", "#.#", "###", "###", "#.#"}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},  {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
    {'Z', {"###", "..#", ".#.", "#..", "###"}},  {'[', {"##.", "#..", "#..", "#..", "##."}},
    {'\\', {"#..", "#..", ".#.", "..#", "..#"}}, {']', {".##", "..#", "..#", "..#", ".##"}},
    {'^', {".#.", "#.#", "...", "...", "..."}},  {'_', {"...", "...", "...", "...", "###"}},
    {'`', {"#..", ".#.", "...", "...", "..."}},  {'{', {".##", ".#.", "#..", ".#.", ".##"}},
    {'|', {".#.", ".#.", ".#.", ".#.", ".#."}},  {'}', {"##.", ".#.", "..#", ".#.", "##."}},
    {'~', {"...", ".##", "##.", "...", "..."}},
};

const Shape* FindShape(uint32 code) {
    if (code >= 'a' && code <= 'z') code -= 0x20;
    for (const Shape& shape : kShapes) {
        if ((uint32)(unsigned char)shape.code == code) return &shape;
    }
    return nullptr;
}

// Bits of a box glyph: every code point gets its own pattern inside a frame, so glyphs of
// scripts without letter shapes here still differ on screen.
uint32 PatternBits(uint32 code) {
    uint32 h = code * 2654435761u;
    h ^= h >> 13;
    return h * 0x5bd1e995u;
}

struct Glyph {
    uint32 code;
    int32 width, height, yoffset, advance;
    const Shape* shape;
};

Glyph MakeGlyph(const Options& o, uint32 code) {
    Glyph g;
    g.code = code;
    g.shape = FindShape(code);
    if (g.shape) {
        g.width = 3 * o.pixelScale;
        g.height = 5 * o.pixelScale;
    } else {
        g.width = g.height = o.boxSize > 0 ? o.boxSize : 5 * o.pixelScale;
    }
    g.yoffset = o.base - g.height;
    if (g.yoffset < 0) g.yoffset = 0;
    g.advance = o.xAdvance > 0 ? o.xAdvance : g.width + o.pixelScale;
    return g;
}

void DrawGlyph(const Options& o, const Glyph& g, int32 px, int32 py, std::vector<uint32>* page) {
    const uint32 kInk = 0xFFFFFFFFu;
    auto plot = [&](int32 x, int32 y) { (*page)[(size_t)(py + y) * (size_t)o.pageSize + (size_t)(px + x)] = kInk; };
    if (g.shape) {
        for (int32 row = 0; row < 5; ++row) {
            for (int32 col = 0; col < 3; ++col) {
                if (g.shape->rows[row][col] != '#') continue;
                for (int32 sy = 0; sy < o.pixelScale; ++sy)
                    for (int32 sx = 0; sx < o.pixelScale; ++sx) plot(col * o.pixelScale + sx, row * o.pixelScale + sy);
            }
        }
        return;
    }
    const uint32 bits = PatternBits(g.code);
    for (int32 y = 0; y < g.height; ++y) {
        for (int32 x = 0; x < g.width; ++x) {
            const bool frame = x == 0 || y == 0 || x == g.width - 1 || y == g.height - 1;
            const bool inner =
                x > 1 && y > 1 && x < g.width - 2 && y < g.height - 2 && ((bits >> (((x * 7 + y * 3) & 31))) & 1) != 0;
            if (frame || inner) plot(x, y);
        }
    }
}

}  // namespace

std::vector<uint8> EncodePng(int32 width, int32 height, const std::vector<uint32>& pixels) {
    std::vector<unsigned char> rgba((size_t)width * (size_t)height * 4);
    for (size_t i = 0; i < (size_t)width * (size_t)height; ++i) {
        const uint32 c = pixels[i];
        rgba[i * 4 + 0] = (unsigned char)(c & 0xFF);
        rgba[i * 4 + 1] = (unsigned char)((c >> 8) & 0xFF);
        rgba[i * 4 + 2] = (unsigned char)((c >> 16) & 0xFF);
        rgba[i * 4 + 3] = (unsigned char)(c >> 24);
    }
    std::vector<unsigned char> png;
    lodepng::encode(png, rgba, (unsigned)width, (unsigned)height);
    return std::vector<uint8>(png.begin(), png.end());
}

namespace {

/// Where a glyph went: its corner on its page.
struct Placed {
    int32 x, y, page;
};

/// Packs the glyphs row by row with one pixel between them, opening a page where one fills up;
/// false with `error` set when a glyph is larger than a page.
bool PackGlyphs(const Options& o, const std::vector<Glyph>& glyphs, std::vector<Placed>* placed,
                std::vector<std::vector<uint32>>* pages, std::string* error) {
    pages->assign(1, std::vector<uint32>((size_t)o.pageSize * (size_t)o.pageSize, 0));
    int32 x = 1, y = 1, rowHeight = 0;
    for (const Glyph& g : glyphs) {
        if (g.width + 2 > o.pageSize || g.height + 2 > o.pageSize) {
            *error = "glyphs of " + o.name + " do not fit a page";
            return false;
        }
        if (x + g.width + 1 > o.pageSize) {
            x = 1;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        if (y + g.height + 1 > o.pageSize) {
            pages->emplace_back((size_t)o.pageSize * (size_t)o.pageSize, 0);
            x = 1;
            y = 1;
            rowHeight = 0;
        }
        placed->push_back({x, y, (int32)pages->size() - 1});
        DrawGlyph(o, g, x, y, &pages->back());
        x += g.width + 1;
        if (g.height > rowHeight) rowHeight = g.height;
    }
    return true;
}

void AddLine(std::string* d, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AddLine(std::string* d, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    *d += line;
}

/// The text descriptor: the face, the common line, a line per page, per glyph and per kerning.
std::string Descriptor(const Options& o, const std::vector<Glyph>& glyphs, const std::vector<Placed>& placed,
                       const std::vector<std::string>& pageNames) {
    std::string d;
    AddLine(&d,
            "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
            "smooth=0 aa=1 padding=0,0,0,0 spacing=1,1\r\n",
            o.name.c_str(), o.lineHeight);
    AddLine(&d, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%d packed=0\r\n", o.lineHeight, o.base,
            o.pageSize, o.pageSize, (int)pageNames.size());
    for (size_t p = 0; p < pageNames.size(); ++p)
        AddLine(&d, "page id=%d file=\"%s\"\r\n", (int)p, pageNames[p].c_str());
    AddLine(&d, "chars count=%d\r\n", (int)glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        AddLine(&d, "char id=%u x=%d y=%d width=%d height=%d xoffset=0 yoffset=%d xadvance=%d page=%d chnl=15\r\n",
                g.code, placed[i].x, placed[i].y, g.width, g.height, g.yoffset, g.advance, placed[i].page);
    }
    if (!o.kernings.empty()) {
        AddLine(&d, "kernings count=%d\r\n", (int)o.kernings.size());
        for (const Kerning& k : o.kernings)
            AddLine(&d, "kerning first=%u second=%u amount=%d\r\n", k.first, k.second, k.amount);
    }
    return d;
}

}  // namespace

bool Build(const Options& o, Result* out, std::string* error) {
    if (o.name.empty() || o.pixelScale <= 0 || o.pageSize <= 0 || o.lineHeight <= 0) {
        *error = "font options need a name, a pixel scale, a page size and a line height";
        return false;
    }
    std::vector<Glyph> glyphs;
    for (const Range& r : o.ranges) {
        for (uint32 c = r.first; c <= r.last && c <= 0xFFFF; ++c) glyphs.push_back(MakeGlyph(o, c));
    }
    if (glyphs.empty()) {
        *error = "font " + o.name + " has no glyphs";
        return false;
    }
    std::vector<Placed> placed;
    std::vector<std::vector<uint32>> pages;
    if (!PackGlyphs(o, glyphs, &placed, &pages, error)) return false;
    out->pageNames.clear();
    out->pages.clear();
    for (size_t p = 0; p < pages.size(); ++p) {
        out->pageNames.push_back(o.name + "_" + std::to_string(p) + ".png");
        out->pages.push_back(EncodePng(o.pageSize, o.pageSize, pages[p]));
    }
    out->descriptor = Descriptor(o, glyphs, placed, out->pageNames);
    return true;
}

bool Write(const std::string& folder, const Options& options, std::string* error) {
    Result result;
    if (!Build(options, &result, error)) return false;
    const std::string base = folder.empty() ? std::string() : folder + "/";
    const std::vector<uint8> text(result.descriptor.begin(), result.descriptor.end());
    if (!tbToolFiles::Write(base + options.name + ".fnt", text, error)) return false;
    for (size_t p = 0; p < result.pages.size(); ++p) {
        if (!tbToolFiles::Write(base + result.pageNames[p], result.pages[p], error)) return false;
    }
    return true;
}

std::vector<Options> GameFonts() {
    const Range ascii{0x20, 0x7E};
    const Range latin1{0xA0, 0xFF};
    const Range cjkPunctuation{0x3000, 0x303F};
    const Range kana{0x3040, 0x30FF};
    const Range fullWidth{0xFF01, 0xFF5E};
    const Range misc{0x2010, 0x2033};
    std::vector<Options> fonts;

    Options pressStart;
    pressStart.name = "pressStart_8";
    pressStart.ranges = {ascii, latin1, misc};
    pressStart.lineHeight = 8;
    pressStart.base = 7;
    fonts.push_back(pressStart);

    Options small;
    small.name = "04b_03_10";
    small.ranges = {ascii, latin1};
    small.lineHeight = 10;
    small.base = 8;
    fonts.push_back(small);

    Options cyrillic;
    cyrillic.name = "pixelCyr_7";
    cyrillic.ranges = {ascii, {0x400, 0x45F}};
    cyrillic.lineHeight = 7;
    cyrillic.base = 6;
    fonts.push_back(cyrillic);

    // The East Asian fonts: letters at twice the size, the other characters as 11-pixel boxes.
    Options wide;
    wide.pixelScale = 2;
    wide.boxSize = 11;
    wide.lineHeight = 12;
    wide.base = 11;
    wide.xAdvance = 12;
    wide.pageSize = 512;  // one page: a text drawn as one buffer needs a single texture

    Options kanji = wide;
    kanji.name = "kanji_12_full";
    kanji.ranges = {ascii, misc, cjkPunctuation, kana, {0x4E00, 0x4FFF}, fullWidth};
    fonts.push_back(kanji);

    Options chineseS = wide;
    chineseS.name = "chineses";
    chineseS.ranges = {ascii, misc, cjkPunctuation, {0x4E00, 0x4FFF}, fullWidth};
    fonts.push_back(chineseS);

    Options chineseT = chineseS;
    chineseT.name = "chineset";
    fonts.push_back(chineseT);

    Options korean = wide;
    korean.name = "korean";
    korean.ranges = {ascii, misc, cjkPunctuation, {0xAC00, 0xADFF}, fullWidth};
    fonts.push_back(korean);
    return fonts;
}

bool LetterDot(uint32 code, int32 x, int32 y) {
    const Shape* shape = FindShape(code);
    return shape && x >= 0 && x < 3 && y >= 0 && y < 5 && shape->rows[y][x] == '#';
}

}  // namespace tbFontBuilder
