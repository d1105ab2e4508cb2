#pragma once

#include <string>
#include <vector>

#include "core/tbList.h"
#include "core/tbTypes.h"

class tbTexture;
class tbVertexBuffer;
struct tbFontKerning;

/// One glyph of a font: where its quad sits in the font's vertex data and how far it moves
/// the pen.
struct tbFontGlyph {
    uint16 code = 0;
    uint16 xAdvance = 0;   ///< pixels; scaled by kUnitsPerPixel where it is used
    uint32 quadIndex = 0;  ///< the glyph's vertices start at quadIndex * 4
    int32 page = -1;       ///< -1: the glyph names no page that exists
    tbTexture* texture = nullptr;
    tbFontGlyph* next = nullptr;             ///< next glyph of the same bucket
    const tbFontKerning* kerning = nullptr;  ///< first pair whose first character is this glyph
};

/// A kerning pair in world units.
struct tbFontKerning {
    uint32 first = 0;
    uint32 second = 0;
    f32 amount = 0.0f;
};

/// A bitmap font read from a text descriptor (".fnt") with one PNG texture per page. All of
/// its glyph quads live in one static vertex buffer. Fonts are cached by path for the whole
/// run. Without a render device a font still measures (its CPU data is complete) but owns no
/// GPU objects.
class tbFont {
public:
    static constexpr int32 kLanguageCount = 12;
    static constexpr int32 kFontAltList = 12;
    static constexpr int32 kBucketCount = 1024;
    static constexpr int32 kFloatsPerVertex = 5;
    /// A stored kerning amount that ends a run (the descriptor's 1000).
    static constexpr f32 kKerningEnd = 100.0f;
    /// World units per unit of a descriptor's measures: fonts are drawn at ten pixels to a unit.
    static constexpr f32 kUnitsPerPixel = 0.1f;

    /// The cached font, loaded on first request. A descriptor that cannot be read gives an
    /// empty font (no glyphs), so callers never see null.
    static tbFont* Get(const char* path);
    /// Registers an alternative for a base font in one language. The strings are kept, not
    /// copied. Only fonts loaded afterwards get it.
    static void AddAlternative(const char* basePath, const char* alternativePath, int32 language);
    /// Deletes every cached font (GPU objects go through the device's deferred free).
    static void FreeAll();
    /// A font that stands in for one whose descriptor or pages are missing or damaged: its
    /// glyphs and pages are loaded in the broken font's place, so that text still shows. The
    /// first one registered that loads (and is not the broken font itself) is taken. Kept, not
    /// copied.
    static void AddStandIn(const char* path);
    /// Forgets the registered alternatives and stand-ins (tests; the game fills both lists
    /// once at boot).
    static void ClearAlternatives();
    /// Alternatives registered by AddAlternative since the last ClearAlternatives.
    static int32 GetAlternativeCount();

    /// The glyph of code, else "?", else null.
    const tbFontGlyph* FindGlyph(uint32 code) const;
    /// The glyph of code in this font or, with fontOut, in the first alternative that has it
    /// (fontOut is then set to that font). Otherwise sets missing and gives "?" or null.
    const tbFontGlyph* FindGlyph(uint32 code, bool* missing, const tbFont** fontOut) const;
    /// Kerning in world units between two characters; 0 when no pair is declared.
    f32 GetKerning(uint32 previous, uint32 current) const;
    /// The pairs GetKerning reads for `previous` as the first character, in file order, as
    /// [*begin, *end); an empty range when it has none.
    void GetKerningRun(uint32 previous, const tbFontKerning** begin, const tbFontKerning** end) const;

    const char* GetPath() const { return m_path.c_str(); }
    /// False for the empty font given in place of an unreadable descriptor.
    bool IsLoaded() const { return m_loaded; }
    /// World units, a tenth of the descriptor's pixels.
    f32 GetLineHeight() const { return m_lineHeight; }
    /// From a line's top to the glyphs' baseline, in world units.
    f32 GetBase() const { return m_base; }
    /// The page size in pixels the descriptor's texture coordinates are in.
    f32 GetScaleWidth() const { return m_scaleWidth; }
    f32 GetScaleHeight() const { return m_scaleHeight; }
    const f32* GetPadding() const { return m_padding; }  ///< up, right, down, left
    int32 GetPageCount() const { return (int32)m_pages.size(); }
    /// Null when the page's image could not be read or there is no render device.
    tbTexture* GetPageTexture(int32 page) const;
    /// The page image's size in pixels; 0 outside the pages.
    int32 GetPageWidth(int32 page) const;
    int32 GetPageHeight(int32 page) const;
    /// Glyphs read; GetDeclaredGlyphCount is what the descriptor's count line promised.
    int32 GetGlyphCount() const { return (int32)m_glyphs.size(); }
    int32 GetDeclaredGlyphCount() const { return m_declaredGlyphs; }
    /// The glyph at index in file order (unchecked: below GetGlyphCount).
    const tbFontGlyph* GetGlyph(int32 index) const { return &m_glyphs[(size_t)index]; }
    /// The first glyph of the hash chain for index (its low bits); null for an empty chain.
    const tbFontGlyph* GetBucket(int32 index) const { return m_buckets[index & (kBucketCount - 1)]; }
    /// Kerning pairs the descriptor declared (0: the font has no kerning); GetKerningCount: read.
    int32 GetDeclaredKerningCount() const { return m_declaredKernings; }
    int32 GetKerningCount() const { return m_kerningsRead; }
    /// Every glyph's quad in one buffer; null without a render device or glyphs.
    tbVertexBuffer* GetVertexBuffer() const { return m_vertexBuffer; }
    /// Four vertices per glyph, five floats each (x, y, z, u, v).
    const f32* GetVertexData() const { return m_vertexData.data(); }
    /// The font that stands in for this one in language; null for none or outside the languages.
    const tbFont* GetAlternative(int32 language) const;

private:
    struct Page {
        tbTexture* texture = nullptr;
        int32 width = 0;
        int32 height = 0;
        bool present = false;  ///< a "page" line named it
        bool read = false;     ///< its image decoded
    };

    explicit tbFont(const char* path);
    ~tbFont();
    tbFont(const tbFont&) = delete;
    tbFont& operator=(const tbFont&) = delete;

    void Load();
    /// Reads the descriptor at `path` (and its pages) into this font; null when it gives a
    /// usable font, else what is wrong with it.
    const char* Read(const std::string& path);
    /// Back to an empty font, GPU objects freed.
    void Clear();
    void Parse(const char* data, size_t size);
    void ParseLine(const char* line, size_t length);
    // One step for each kind of descriptor line, reading the pairs after its kind.
    void ParseInfo(const char* cursor, const char* end);
    void ParseCommon(const char* cursor, const char* end);
    void ParsePageLine(const char* cursor, const char* end);
    void ParseGlyphCount(const char* cursor, const char* end);
    void ParseGlyph(const char* cursor, const char* end);
    void ParseKerningCount(const char* cursor, const char* end);
    void ParseKerning(const char* cursor, const char* end);
    void LoadPage(int32 id, const std::string& file);
    void AddGlyph(const int32* values);
    void LinkKerningRuns();
    void CreateVertexBuffer();
    const tbFontGlyph* FindInBucket(uint32 code) const;

    tbListNode m_listNode;
    bool m_loaded = false;
    std::string m_path;
    std::string m_folder;  ///< the descriptor's folder, with its trailing "/"
    std::vector<Page> m_pages;
    tbVertexBuffer* m_vertexBuffer = nullptr;
    std::vector<tbFontGlyph> m_glyphs;  ///< reserved once: bucket chains point into it
    int32 m_declaredGlyphs = 0;
    std::vector<tbFontKerning> m_kernings;  ///< declared count + 1, the last an end marker
    int32 m_declaredKernings = 0;
    int32 m_kerningsRead = 0;
    /// Glyph and kerning lines skipped because they do not read whole (stray bytes in them).
    int32 m_damagedGlyphs = 0;
    int32 m_damagedKernings = 0;
    f32 m_lineHeight = 0.0f;
    f32 m_base = 0.0f;
    f32 m_scaleWidth = 0.0f;
    f32 m_scaleHeight = 0.0f;
    tbFontGlyph* m_buckets[kBucketCount] = {};
    f32 m_padding[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<f32> m_vertexData;
    tbFont* m_alternatives[kLanguageCount] = {};
    std::string m_firstKind;  ///< the kind of the descriptor's first line ("info" in a font)
};
