#include "text/tbFont.h"

#include <GLES2/gl2.h>

#include <cstdlib>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbString.h"
#include "data/tbFileFault.h"
#include "data/tbFileReader.h"
#include "render/tbRenderDevice.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"
#include "render/tbVertexFormat.h"

namespace {

struct AltEntry {
    const char* basePath;
    const char* alternativePath;
    int32 language;
};

tbList s_fonts;
AltEntry s_fontAlts[tbFont::kFontAltList];
int32 s_fontAltCount = 0;
constexpr int32 kMaxStandIns = 4;
const char* s_standIns[kMaxStandIns] = {};
int32 s_standInCount = 0;

// Code points are stored in 16 bits; more glyphs than that cannot be told apart.
constexpr int32 kMaxGlyphs = 0x10000;
// Far more than any real font has; guards allocations against a corrupt count.
constexpr int32 kMaxPages = 256;
constexpr int32 kMaxKernings = 0x40000;

// A pair on one line: a key and its value, the value without surrounding quotes.
struct Pair {
    const char* key;
    size_t keyLength;
    const char* value;
    size_t valueLength;
};

// The next key=value pair from [cursor, end); false at the end of the line. A quoted value
// may hold blanks.
bool NextPair(const char*& cursor, const char* end, Pair* pair) {
    while (cursor < end && tbString::IsBlank(*cursor)) ++cursor;
    if (cursor >= end) return false;
    const char* tokenStart = cursor;
    while (cursor < end && !tbString::IsBlank(*cursor) && *cursor != '=') ++cursor;
    pair->key = tokenStart;
    pair->keyLength = (size_t)(cursor - tokenStart);
    pair->value = cursor;
    pair->valueLength = 0;
    if (cursor >= end || *cursor != '=') return true;  // a word without a value
    ++cursor;
    if (cursor < end && *cursor == '"') {
        ++cursor;
        const char* valueStart = cursor;
        while (cursor < end && *cursor != '"') ++cursor;
        pair->value = valueStart;
        pair->valueLength = (size_t)(cursor - valueStart);
        if (cursor < end) ++cursor;  // closing quote
        while (cursor < end && !tbString::IsBlank(*cursor)) ++cursor;
        return true;
    }
    const char* valueStart = cursor;
    while (cursor < end && !tbString::IsBlank(*cursor)) ++cursor;
    pair->value = valueStart;
    pair->valueLength = (size_t)(cursor - valueStart);
    return true;
}

bool KeyIs(const Pair& pair, const char* key) {
    const size_t n = strlen(key);
    return pair.keyLength == n && memcmp(pair.key, key, n) == 0;
}

bool IsNumber(const Pair& pair) {
    size_t i = (pair.valueLength > 0 && pair.value[0] == '-') ? 1 : 0;
    if (i == pair.valueLength) return false;
    for (; i < pair.valueLength; ++i) {
        if (pair.value[i] < '0' || pair.value[i] > '9') return false;
    }
    return true;
}

// Whether the rest of a glyph or kerning line reads whole: every word a pair with a value, and
// the line's own keys numbers. Stray bytes (a flip inside the line) fail it; a key of some other
// tool's with a value of its own is passed over.
bool LineReads(const char* cursor, const char* end, const char* const* keys, size_t keyCount) {
    Pair pair;
    while (NextPair(cursor, end, &pair)) {
        if (pair.valueLength == 0) return false;
        for (size_t k = 0; k < keyCount; ++k) {
            if (KeyIs(pair, keys[k]) && !IsNumber(pair)) return false;
        }
    }
    return true;
}

// Decimal integer; anything unreadable gives 0. Values far outside int32 are clamped.
int32 ToInt(const Pair& pair) {
    char digits[24];
    const size_t n = pair.valueLength < sizeof(digits) - 1 ? pair.valueLength : sizeof(digits) - 1;
    memcpy(digits, pair.value, n);
    digits[n] = 0;
    const long long v = strtoll(digits, nullptr, 10);
    if (v > 0x7FFFFFFFLL) return 0x7FFFFFFF;
    if (v < -0x7FFFFFFFLL) return -0x7FFFFFFF;
    return (int32)v;
}

}  // namespace

tbFont::tbFont(const char* path) : m_listNode(this), m_path(path ? path : "") {
    const size_t slash = m_path.rfind('/');
    if (slash != std::string::npos) m_folder = m_path.substr(0, slash + 1);
}

tbFont::~tbFont() {
    m_listNode.Unlink();
    Clear();
}

void tbFont::Clear() {
    tbRenderDevice* device = tbRenderDevice::Exists() ? tbRenderDevice::GetInstance() : nullptr;
    if (m_vertexBuffer) {
        if (device)
            device->QueueFree(m_vertexBuffer);
        else
            delete m_vertexBuffer;
    }
    for (Page& page : m_pages) {
        if (!page.texture) continue;
        if (device)
            device->QueueFree(page.texture);
        else
            delete page.texture;
    }
    m_vertexBuffer = nullptr;
    m_pages.clear();
    m_glyphs.clear();
    m_declaredGlyphs = 0;
    m_kernings.clear();
    m_declaredKernings = 0;
    m_kerningsRead = 0;
    m_damagedGlyphs = 0;
    m_damagedKernings = 0;
    m_lineHeight = m_base = m_scaleWidth = m_scaleHeight = 0.0f;
    for (tbFontGlyph*& bucket : m_buckets) bucket = nullptr;
    for (f32& pad : m_padding) pad = 0.0f;
    m_vertexData.clear();
    m_firstKind.clear();
}

tbFont* tbFont::Get(const char* path) {
    if (!path) path = "";
    tbListIterator it(s_fonts);
    while (tbFont* font = it.NextItem<tbFont>()) {
        if (font->m_path == path) return font;
    }
    tbFont* font = new tbFont(path);
    s_fonts.PushBack(&font->m_listNode);
    font->m_loaded = true;
    font->Load();
    // Alternatives load after the base is in the cache, so fonts that name each other end.
    for (int32 i = 0; i < s_fontAltCount; ++i) {
        const AltEntry& alt = s_fontAlts[i];
        if (font->m_path != alt.basePath) continue;
        if (alt.language < 0 || alt.language >= kLanguageCount) continue;
        font->m_alternatives[alt.language] = Get(alt.alternativePath);
    }
    return font;
}

void tbFont::AddAlternative(const char* basePath, const char* alternativePath, int32 language) {
    if (s_fontAltCount >= kFontAltList) {
        TB_ASSERT_TEXT("s_fontAltCount < kFontAltList");
        return;
    }
    s_fontAlts[s_fontAltCount++] = AltEntry{basePath, alternativePath, language};
}

void tbFont::AddStandIn(const char* path) {
    if (!path || s_standInCount >= kMaxStandIns) return;
    for (int32 i = 0; i < s_standInCount; ++i) {
        if (std::strcmp(s_standIns[i], path) == 0) return;
    }
    s_standIns[s_standInCount++] = path;
}

void tbFont::ClearAlternatives() {
    s_fontAltCount = 0;
    s_standInCount = 0;
}

int32 tbFont::GetAlternativeCount() { return s_fontAltCount; }

void tbFont::FreeAll() {
    tbListIterator it(s_fonts);
    while (tbFont* font = it.NextItem<tbFont>()) delete font;
}

void tbFont::Load() {
    const char* why = Read(m_path);
    if (why) {
        // Text in a font that did not load would vanish from every screen that uses it:
        // another font's glyphs stand in.
        for (int32 i = 0; i < s_standInCount; ++i) {
            if (m_path == s_standIns[i]) continue;
            Clear();
            if (Read(s_standIns[i])) continue;
            tbFileFault::Report(m_path.c_str(), "is not a usable font: %s; \"%s\" stands in", why, s_standIns[i]);
            why = nullptr;
            break;
        }
        if (why) tbFileFault::Report(m_path.c_str(), "is not a usable font: %s; its text is not drawn", why);
    } else if (m_damagedGlyphs > 0 || m_damagedKernings > 0) {
        tbFileFault::Report(m_path.c_str(), "is damaged: %i glyph and %i kerning lines are unreadable and skipped",
                            m_damagedGlyphs, m_damagedKernings);
    }
    CreateVertexBuffer();
    LinkKerningRuns();
    if (m_path == "fonts/chineses.fnt" || m_path == "fonts/chineset.fnt") {
        // These two fonts' glyphs touch; one more pixel keeps them apart.
        for (tbFontGlyph& glyph : m_glyphs) ++glyph.xAdvance;
    }
}

const char* tbFont::Read(const std::string& path) {
    const size_t slash = path.rfind('/');
    m_folder = slash != std::string::npos ? path.substr(0, slash + 1) : std::string();
    tbFileReader reader;
    const void* data = reader.ReadAll(path.c_str(), __FILE__, __LINE__, false);
    if (!data) return "the descriptor is missing";
    Parse((const char*)data, reader.GetFileSize());
    reader.ReleaseReadAll();
    if (m_firstKind != "info") return "it does not begin as a font descriptor";
    if (m_pages.empty()) return "it names no page";
    for (const Page& page : m_pages) {
        if (!page.read) return "a page of it is missing or not a readable image";
    }
    if (m_glyphs.empty() || int32(m_glyphs.size()) + m_damagedGlyphs != m_declaredGlyphs) {
        return "it holds fewer glyphs than it declares";
    }
    return nullptr;
}

void tbFont::Parse(const char* data, size_t size) {
    const char* cursor = data;
    const char* end = data + size;
    while (cursor < end) {
        const char* lineEnd = (const char*)memchr(cursor, '\n', (size_t)(end - cursor));
        if (!lineEnd) lineEnd = end;
        size_t length = (size_t)(lineEnd - cursor);
        // CR LF and LF alone end a line alike.
        if (length > 0 && cursor[length - 1] == '\r') --length;
        ParseLine(cursor, length);
        cursor = lineEnd < end ? lineEnd + 1 : end;
    }
}

void tbFont::ParseLine(const char* line, size_t length) {
    const char* end = line + length;
    const char* cursor = line;
    while (cursor < end && !tbString::IsBlank(*cursor)) ++cursor;
    const std::string kind(line, (size_t)(cursor - line));
    if (m_firstKind.empty()) m_firstKind = kind.empty() ? std::string(" ") : kind;
    if (kind == "info")
        ParseInfo(cursor, end);
    else if (kind == "common")
        ParseCommon(cursor, end);
    else if (kind == "page")
        ParsePageLine(cursor, end);
    else if (kind == "chars")
        ParseGlyphCount(cursor, end);
    else if (kind == "char")
        ParseGlyph(cursor, end);
    else if (kind == "kernings")
        ParseKerningCount(cursor, end);
    else if (kind == "kerning")
        ParseKerning(cursor, end);
}

void tbFont::ParseInfo(const char* cursor, const char* end) {
    Pair pair;
    while (NextPair(cursor, end, &pair)) {
        if (!KeyIs(pair, "padding")) continue;
        for (int32 i = 0; i < 4; ++i) {
            const size_t at = (size_t)i * 2;
            const char c = at < pair.valueLength ? pair.value[at] : '0';
            m_padding[i] = (c >= '0' && c <= '9') ? (f32)(c - '0') : 0.0f;
        }
    }
}

void tbFont::ParseCommon(const char* cursor, const char* end) {
    Pair pair;
    while (NextPair(cursor, end, &pair)) {
        if (KeyIs(pair, "lineHeight"))
            m_lineHeight = (f32)ToInt(pair) * kUnitsPerPixel;
        else if (KeyIs(pair, "base"))
            m_base = (f32)ToInt(pair) * kUnitsPerPixel;
        else if (KeyIs(pair, "scaleW"))
            m_scaleWidth = (f32)ToInt(pair);
        else if (KeyIs(pair, "scaleH"))
            m_scaleHeight = (f32)ToInt(pair);
        else if (KeyIs(pair, "pages")) {
            int32 pages = ToInt(pair);
            if (pages < 0 || pages > kMaxPages) {
                tbLog("tbFont: \"%s\" declares %i pages; using at most %i\n", m_path.c_str(), pages, kMaxPages);
                pages = pages < 0 ? 0 : kMaxPages;
            }
            if (m_pages.empty()) m_pages.resize((size_t)pages);
        }
    }
}

void tbFont::ParsePageLine(const char* cursor, const char* end) {
    Pair pair;
    int32 id = -1;
    std::string file;
    while (NextPair(cursor, end, &pair)) {
        if (KeyIs(pair, "id"))
            id = ToInt(pair);
        else if (KeyIs(pair, "file"))
            file.assign(pair.value, pair.valueLength);
    }
    if (id < 0 || id >= (int32)m_pages.size()) {
        tbLog("tbFont: \"%s\" names page %i of %i; ignored\n", m_path.c_str(), id, (int32)m_pages.size());
        return;
    }
    LoadPage(id, file);
}

void tbFont::ParseGlyphCount(const char* cursor, const char* end) {
    Pair pair;
    while (NextPair(cursor, end, &pair)) {
        if (!KeyIs(pair, "count") || !m_glyphs.empty() || m_declaredGlyphs != 0) continue;
        int32 count = ToInt(pair);
        if (count < 0 || count > kMaxGlyphs) {
            tbLog("tbFont: \"%s\" declares %i glyphs; using at most %i\n", m_path.c_str(), count, kMaxGlyphs);
            count = count < 0 ? 0 : kMaxGlyphs;
        }
        m_declaredGlyphs = count;
        m_glyphs.reserve((size_t)count);
        m_vertexData.assign((size_t)count * 4 * kFloatsPerVertex, 0.0f);
    }
}

void tbFont::ParseGlyph(const char* cursor, const char* end) {
    Pair pair;
    // id, x, y, width, height, xoffset, yoffset, xadvance, page
    static const char* const kKeys[] = {"id", "x", "y", "width", "height", "xoffset", "yoffset", "xadvance", "page"};
    int32 values[TB_ARRAY_SIZE(kKeys)] = {};
    if (!LineReads(cursor, end, kKeys, TB_ARRAY_SIZE(kKeys))) {
        if (int32(m_glyphs.size()) + m_damagedGlyphs < m_declaredGlyphs) ++m_damagedGlyphs;
        return;
    }
    while (NextPair(cursor, end, &pair)) {
        for (size_t k = 0; k < TB_ARRAY_SIZE(kKeys); ++k) {
            if (KeyIs(pair, kKeys[k])) values[k] = ToInt(pair);
        }
    }
    AddGlyph(values);
}

void tbFont::ParseKerningCount(const char* cursor, const char* end) {
    Pair pair;
    while (NextPair(cursor, end, &pair)) {
        if (!KeyIs(pair, "count") || !m_kernings.empty()) continue;
        int32 count = ToInt(pair);
        if (count < 0 || count > kMaxKernings) {
            tbLog("tbFont: \"%s\" declares %i kerning pairs; using at most %i\n", m_path.c_str(), count, kMaxKernings);
            count = count < 0 ? 0 : kMaxKernings;
        }
        m_declaredKernings = count;
        m_kernings.assign((size_t)count + 1, tbFontKerning());
        m_kernings[(size_t)count].amount = kKerningEnd;
    }
}

void tbFont::ParseKerning(const char* cursor, const char* end) {
    Pair pair;
    if (m_kerningsRead >= m_declaredKernings) return;
    static const char* const kKerningKeys[] = {"first", "second", "amount"};
    if (!LineReads(cursor, end, kKerningKeys, TB_ARRAY_SIZE(kKerningKeys))) {
        ++m_damagedKernings;
        return;
    }
    tbFontKerning& pairOut = m_kernings[(size_t)m_kerningsRead++];
    while (NextPair(cursor, end, &pair)) {
        if (KeyIs(pair, "first"))
            pairOut.first = (uint32)ToInt(pair);
        else if (KeyIs(pair, "second"))
            pairOut.second = (uint32)ToInt(pair);
        else if (KeyIs(pair, "amount"))
            pairOut.amount = (f32)ToInt(pair) * kUnitsPerPixel;
    }
}

void tbFont::LoadPage(int32 id, const std::string& file) {
    Page& page = m_pages[(size_t)id];
    page.present = true;
    const std::string path = m_folder + file;
    // The name comes from the descriptor: one too long for a path is refused here, where the
    // file reader would take it for a broken program.
    if (path.size() >= tbFileReader::kMaxFileLength) {
        tbLog("tbFont: page %i of \"%s\" names a file of %u characters; not read\n", id, m_path.c_str(),
              uint32(path.size()));
        return;
    }
    tbFileReader reader;
    const void* data = reader.ReadAll(path.c_str(), __FILE__, __LINE__, false);
    if (!data) {
        tbLog("tbFont: cannot read page %i \"%s\" of \"%s\"\n", id, path.c_str(), m_path.c_str());
        return;
    }
    std::vector<uint8> pixels;
    uint32 width = 0, height = 0;
    const char* reason = nullptr;
    const bool decoded = tbTexture::DecodePng(data, reader.GetFileSize(), &pixels, &width, &height, &reason);
    reader.ReleaseReadAll();
    if (!decoded) {
        tbLog("tbFont: page %i \"%s\" of \"%s\" is not a readable PNG: %s\n", id, path.c_str(), m_path.c_str(), reason);
        return;
    }
    page.width = (int32)width;
    page.height = (int32)height;
    page.read = true;
    if (tbRenderDevice::Exists()) {
        if (page.texture) tbRenderDevice::GetInstance()->QueueFree(page.texture);
        page.texture = new tbTexture();
        page.texture->CreateFromPixels(pixels.data(), page.width, page.height, tbTexture::kFormat_RGBA8888, nullptr, 0);
    }
}

void tbFont::AddGlyph(const int32* v) {
    if ((int32)m_glyphs.size() >= m_declaredGlyphs) return;
    const int32 id = v[0];
    if (id < 0 || id > 0xFFFF) {
        tbLog("tbFont: \"%s\" has a glyph for %i, beyond what it can store; ignored\n", m_path.c_str(), id);
        return;
    }
    const int32 x = v[1], y = v[2], width = v[3], height = v[4], xoffset = v[5], yoffset = v[6];
    const int32 pageIndex = v[8];

    m_glyphs.emplace_back();
    tbFontGlyph& glyph = m_glyphs.back();
    glyph.code = (uint16)id;
    glyph.xAdvance = (uint16)(v[7] < 0 ? 0 : (v[7] > 0xFFFF ? 0xFFFF : v[7]));
    glyph.quadIndex = (uint32)(m_glyphs.size() - 1);

    f32 pageW = 0.0f, pageH = 0.0f;
    if (pageIndex >= 0 && pageIndex < (int32)m_pages.size() && m_pages[(size_t)pageIndex].width > 0) {
        const Page& page = m_pages[(size_t)pageIndex];
        glyph.page = pageIndex;
        glyph.texture = page.texture;
        pageW = (f32)page.width;
        pageH = (f32)page.height;
    } else {
        tbLog("tbFont: glyph %i of \"%s\" is on page %i, which was not loaded\n", id, m_path.c_str(), pageIndex);
    }

    // Sums in 64 bits: each value may be anything a descriptor's int holds.
    const f32 left = (f32)xoffset * kUnitsPerPixel, right = (f32)((int64)xoffset + width) * kUnitsPerPixel;
    const f32 top = -(f32)yoffset * kUnitsPerPixel, bottom = -(f32)((int64)yoffset + height) * kUnitsPerPixel;
    const f32 u0 = pageW > 0.0f ? (f32)x / pageW : 0.0f, u1 = pageW > 0.0f ? (f32)((int64)x + width) / pageW : 0.0f;
    const f32 v0 = pageH > 0.0f ? (f32)y / pageH : 0.0f, v1 = pageH > 0.0f ? (f32)((int64)y + height) / pageH : 0.0f;
    const f32 quad[4][kFloatsPerVertex] = {
        {left, top, 0.0f, u0, v0},
        {right, top, 0.0f, u1, v0},
        {left, bottom, 0.0f, u0, v1},
        {right, bottom, 0.0f, u1, v1},
    };
    memcpy(&m_vertexData[(size_t)glyph.quadIndex * 4 * kFloatsPerVertex], quad, sizeof(quad));

    tbFontGlyph** link = &m_buckets[id & (kBucketCount - 1)];
    while (*link) link = &(*link)->next;
    *link = &glyph;
}

void tbFont::LinkKerningRuns() {
    if (m_kerningsRead == 0) return;
    for (tbFontGlyph& glyph : m_glyphs) {
        for (int32 i = 0; i < m_kerningsRead; ++i) {
            if (m_kernings[(size_t)i].first == glyph.code) {
                glyph.kerning = &m_kernings[(size_t)i];
                break;
            }
        }
    }
}

void tbFont::CreateVertexBuffer() {
    if (m_glyphs.empty() || !tbRenderDevice::Exists()) return;
    const int32 vertices = (int32)m_glyphs.size() * 4;
    m_vertexBuffer = new tbVertexBuffer(tbVertexFormat::kFormat_PosTex, vertices, GL_STATIC_DRAW);
    void* out = m_vertexBuffer->GetWriteBuffer(0);
    memcpy(out, m_vertexData.data(), (size_t)vertices * kFloatsPerVertex * sizeof(f32));
    m_vertexBuffer->SetVertexCount(vertices);
    m_vertexBuffer->Commit();
}

const tbFontGlyph* tbFont::FindInBucket(uint32 code) const {
    for (const tbFontGlyph* g = m_buckets[code & (kBucketCount - 1)]; g; g = g->next) {
        if (g->code == code) return g;
    }
    return nullptr;
}

const tbFontGlyph* tbFont::FindGlyph(uint32 code) const {
    if (const tbFontGlyph* g = FindInBucket(code)) return g;
    return FindInBucket('?');
}

const tbFontGlyph* tbFont::FindGlyph(uint32 code, bool* missing, const tbFont** fontOut) const {
    if (const tbFontGlyph* g = FindInBucket(code)) return g;
    if (fontOut) {
        for (const tbFont* alt : m_alternatives) {
            if (!alt) continue;
            if (const tbFontGlyph* g = alt->FindInBucket(code)) {
                *fontOut = alt;
                return g;
            }
        }
    }
    if (missing) *missing = true;
    return FindInBucket('?');
}

f32 tbFont::GetKerning(uint32 previous, uint32 current) const {
    if (m_declaredKernings == 0) return 0.0f;
    const tbFontGlyph* glyph = FindGlyph(previous);
    if (!glyph || !glyph->kerning) return 0.0f;
    const tbFontKerning* end = m_kernings.data() + m_kernings.size();
    for (const tbFontKerning* k = glyph->kerning; k < end && k->first == previous && k->amount != kKerningEnd; ++k) {
        if (k->second == current) return k->amount;
    }
    return 0.0f;
}

void tbFont::GetKerningRun(uint32 previous, const tbFontKerning** begin, const tbFontKerning** end) const {
    *begin = *end = nullptr;
    if (m_declaredKernings == 0) return;
    const tbFontGlyph* glyph = FindGlyph(previous);
    if (!glyph || !glyph->kerning) return;
    const tbFontKerning* last = m_kernings.data() + m_kernings.size();
    const tbFontKerning* k = glyph->kerning;
    *begin = k;
    while (k < last && k->first == previous && k->amount != kKerningEnd) ++k;
    *end = k;
}

tbTexture* tbFont::GetPageTexture(int32 page) const {
    return page >= 0 && page < (int32)m_pages.size() ? m_pages[(size_t)page].texture : nullptr;
}

int32 tbFont::GetPageWidth(int32 page) const {
    return page >= 0 && page < (int32)m_pages.size() ? m_pages[(size_t)page].width : 0;
}

int32 tbFont::GetPageHeight(int32 page) const {
    return page >= 0 && page < (int32)m_pages.size() ? m_pages[(size_t)page].height : 0;
}

const tbFont* tbFont::GetAlternative(int32 language) const {
    return language >= 0 && language < kLanguageCount ? m_alternatives[language] : nullptr;
}
