#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "render/tbRenderObject.h"
#include "text/tbTextFormatter.h"

class tbFont;
class tbRenderPass;
class tbTextFormatResults;
class tbTextTag;
class tbTexture;
class tbVertexBuffer;
struct tbFontGlyph;

/// One laid-out character of a text: a glyph or a tag, where it sits and how it is drawn.
struct tbRenderChar {
    const tbFontGlyph* glyph = nullptr;
    tbTextTag* tag = nullptr;
    f32 x = 0.0f, y = 0.0f;  ///< relative to the object's origin
    f32 phase = 0.0f;        ///< the wave phase it was placed with
    uint32 colour = 0xFFFFFFFFu;
    bool counted = false;  ///< counts for the visible character limit
    f32 advance = 0.0f;    ///< world units, scaled
    f32 kerning = 0.0f;
    uint32 flags = 0;
    const tbFont* font = nullptr;  ///< the glyph's font when it is not the font in use
};

/// Draws a text: lays it out through the text formatter when it changes, applies its tags'
/// effects, aligns the lines in an optional box, scrolls by lines, limits the characters
/// shown (typewriter reveal), and draws as one prepared buffer or glyph by glyph, with an
/// optional outline.
class tbRenderObjectFont : public tbRenderObject {
public:
    enum Align : uint32 {
        kAlign_Left = 0x01,
        kAlign_Right = 0x02,
        kAlign_Centre = 0x04,
        kAlign_Middle = 0x08,
        kAlign_Top = 0x10,
        kAlign_Bottom = 0x20,
        kAlign_IgnoreBox = 0x40,
    };
    enum CharFlags : uint32 { kChar_OpenTag = 1, kChar_CloseTag = 2, kChar_Missing = 4 };
    static constexpr uint32 kDefaultVisibleLines = 32;
    static constexpr uint32 kAllChars = 0xFFFFFFFFu;

    /// An empty, enabled text with pixel snapping; nothing shows before SetFont and SetText.
    tbRenderObjectFont();
    ~tbRenderObjectFont() override;

    /// Draws the glyphs built by the last Update in the current pass, the outline (when its alpha
    /// is not 0) in four offset copies; a self-update step runs Update first.
    void Draw() override;
    /// Follows the language, lays the text out again when it or its scale changed, steps the tags
    /// by dt and rebuilds the glyphs (a static text only after a new layout).
    void Update(f32 dt);

    /// length 0 copies the whole string; visibleLines 0 shows 32 lines.
    void SetText(int32 length, const char* text, uint32 visibleLines);
    const char* GetText() const { return m_text; }
    int32 GetTextLength() const { return m_textLength; }
    /// Bit n of the mask keeps the base font in language n; other languages use the base
    /// font's alternative where it has one.
    void SetFont(const char* path, uint32 languageMask);
    bool IsUsingBaseFont() const { return m_font == m_baseFont; }
    const tbFont* GetFont() const { return m_font; }
    const tbFont* GetBaseFont() const { return m_baseFont; }

    void SetColor(uint32 colour) { m_colour = colour; }
    uint32 GetColor() const { return m_colour; }
    /// The first laid-out line shown, for scrolling; lines before it are not drawn.
    void SetFirstVisibleLine(uint32 line) { m_firstVisibleLine = line; }
    uint32 GetFirstVisibleLine() const { return m_firstVisibleLine; }
    void SetVisibleLineCount(uint32 count) { m_visibleLineCount = count; }
    uint32 GetVisibleLineCount() const { return m_visibleLineCount; }
    /// On: lines are placed from the first visible one down, so a scrolled text starts at the top.
    void SetRelativeLinePlacement(bool on) { m_relativeLines = on; }
    /// Not 0: Draw calls Update with this step first, for a text no component updates.
    void SetSelfUpdateStep(f32 step) { m_selfUpdateStep = step; }
    /// The pass handed to the tag factories, where tags that draw beside the glyphs draw.
    void SetTagRenderPass(tbRenderPass* pass) { m_tagPass = pass; }
    tbRenderPass* GetTagRenderPass() const { return m_tagPass; }
    /// The glyphs' scale per axis; a changed scale is laid out again at the next Update.
    void SetGlyphScale(f32 x, f32 y, f32 z);
    const f32* GetGlyphScale() const { return m_scale; }
    /// On: the glyphs are built once per layout into one prepared buffer and tags no longer animate.
    void SetStatic(bool on);
    /// Extra world units between lines; lays the text out again.
    void SetLineSpacing(f32 spacing);
    f32 GetLineSpacing() const { return m_lineSpacing; }
    void SetVisibleCharLimit(uint32 limit) { m_visibleCharLimit = limit; }
    uint32 GetVisibleCharLimit() const { return m_visibleCharLimit; }
    /// Off: nothing is drawn and no character counts as revealed; the layout stays.
    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    void SetAlignFlags(uint32 flags) { m_alignFlags = flags; }
    uint32 GetAlignFlags() const { return m_alignFlags; }
    /// Asks for a new layout at the next Update.
    void Relayout() { m_relayout = true; }
    /// On: tags are parsed but none applies its effect; a change lays the text out again.
    void SetTagsDisabled(bool off);
    /// On: letters are laid out and drawn upper case; a change lays the text out again.
    void SetUpperCase(bool on);
    bool IsUpperCase() const { return m_upperCase; }
    /// On: each Update switches to the base font's alternative for a language outside the mask.
    void SetFollowLanguage(bool on) { m_followLanguage = on; }
    /// On: a glyph the font in use lacks is taken from the base font; a change lays the text out again.
    void SetGlyphFallback(bool on);
    /// A box of width x height world units the lines wrap and align in (enabled false for none);
    /// extra is kept for the caller. Lays the text out again.
    void SetBox(bool enabled, f32 width, f32 height, void* extra);
    bool IsBoxEnabled() const { return m_boxEnabled; }
    f32 GetBoxWidth() const { return m_boxWidth; }
    f32 GetBoxHeight() const { return m_boxHeight; }
    /// On (the default): glyph corners land on whole target pixels; a change lays the text out again.
    void SetPixelSnap(bool on);
    /// The outline drawn round the glyphs; alpha 0 (the default) draws none.
    void SetOutlineColor(uint32 colour) { m_outlineColour = colour; }
    /// Colours with alpha below 0xFF are looked up in these palettes (faded stand-ins).
    void SetFadePalettes(tbTexture* const* palettes, int32 count);
    /// The entry of the palette whose first entry has colour's RGB, picked by how far alpha is
    /// below 0xFF; colour itself when opaque or no palette matches.
    uint32 ApplyFadePalettes(uint32 colour) const;

    // The tags' effects, set while the glyphs are built.
    uint32 GetCurrentColor() const { return m_colour; }
    void SetCurrentColor(uint32 colour) { m_colour = colour; }
    /// The glyphs built from now jitter by up to the amplitudes (world units) until turned off.
    void SetShake(bool on, f32 amplitudeX, f32 amplitudeY);
    /// The glyphs built from now ride a sine of amplitude, its phase moving increment a glyph.
    void SetWave(bool on, f32 amplitude, f32 increment, f32 phase);
    /// The glyphs built from now bounce by amplitude, neighbours in opposite turns.
    void SetAlternate(bool on, f32 phase, f32 amplitude);

    // The layout, for the text component and the menus.
    /// The last layout's results; null before one or after the text was emptied.
    const tbTextFormatResults* GetFormatResults() const { return m_formatResults; }
    /// The laid-out lines (tbTextFormatter::kMaxLines entries, numLines of them used).
    const tbTextLine* GetLines() const { return m_lines; }
    /// The laid-out characters (tags among them) of every line; null when there are none.
    const tbRenderChar* GetRenderChars() const { return m_chars.empty() ? nullptr : m_chars.data(); }
    int32 GetRenderCharCount() const { return (int32)m_chars.size(); }
    /// The first character of the shown lines; -1 when none shows.
    int32 GetFirstVisibleChar() const { return m_firstVisibleChar; }
    /// The laid-out entries (tags among them) of the shown lines, from GetFirstVisibleChar on.
    int32 GetVisibleCharCount() const { return m_visibleChars; }
    /// True when the last layout met a character that neither the font nor its fallbacks have.
    bool HasMissingGlyph() const;
    /// A tag whose room changed after the layout: the character's advance becomes `advance`
    /// and its line widens by the change (the next build aligns the line to it).
    void SetCharAdvance(int32 index, int32 line, f32 advance);
    /// Whether a laid-out character of a shown line is drawn: the object is enabled and the
    /// character lies within the visible character limit (the typewriter reveal).
    bool IsCharRevealed(int32 index, int32 line) const;
    /// The prepared buffer of static mode, else null.
    const tbVertexBuffer* GetVertexBuffer() const { return m_vertexBuffer; }
    /// Where the box puts the lines' origin (box enabled, 0x40 clear), else zero.
    void GetBoxOffset(f32* x, f32* y) const;
    /// Target pixels per world unit, for snapping.
    static f32 GetSnapScale();

private:
    void FreeLayout();
    void Layout();
    /// Lines the text out into m_formatResults and m_lines.
    void FormatText();
    /// Appends an entry to m_chars for each glyph and tag of the line.
    void AddLineChars(const tbTextLine& line, bool kerning);
    /// Appends the tag that starts at `p`, if one does, and steps past its text.
    bool AddTagChar(const char*& p, int32& consumed);
    /// The glyph for `lookup` in the font, or in the base font where the font has none and
    /// falling back is on; `from` is set only when falling back.
    const tbFontGlyph* FindGlyphFor(uint32 lookup, bool* missing, const tbFont** from) const;
    /// What the glyph build carries from line to line.
    struct GlyphPen;

    void BuildGlyphs();
    /// Places line `lineIndex`'s entries of m_chars, from the pen's index on.
    void BuildLine(uint32 lineIndex, GlyphPen& pen);
    /// Places a glyph (no tag) after the pen, moved by the effects its open tags set.
    void PlaceGlyph(tbRenderChar& c, f32& penX, f32 lineY, int32 position, GlyphPen& pen);
    void BuildStaticBuffer();
    void DrawOnce(f32 offsetX, f32 offsetY, f32 offsetZ, uint32 colour, bool copy);
    /// The text built into one buffer of its own, drawn in a single call.
    void DrawStatic(const tbMatrix4& world, const tbMatrix4& viewProjection, uint32 colour, uint32 filter,
                    int32 maxIndex);
    /// The visible glyphs one by one from their fonts' buffers; `copy` draws them all in `colour`.
    void DrawGlyphs(const tbMatrix4& world, const tbMatrix4& viewProjection, uint32 colour, bool copy, uint32 filter,
                    int32 maxIndex);
    int32 CurrentLanguage() const;

    uint32 m_colour = 0xFFFFFFFFu;
    char* m_text = nullptr;
    int32 m_textLength = 0;
    uint32 m_firstVisibleLine = 0;
    uint32 m_visibleLineCount = kDefaultVisibleLines;
    const tbFont* m_baseFont = nullptr;
    const tbFont* m_font = nullptr;
    uint32 m_languageMask = 0;
    bool m_relativeLines = true;
    f32 m_selfUpdateStep = 1.0f / 60.0f;
    /// The frame whose kept pass moved the text on while only taking its draws down (0: none).
    uint32 m_selfUpdatedFrame = 0;
    tbRenderPass* m_tagPass = nullptr;
    tbTextLine m_lines[tbTextFormatter::kMaxLines];
    tbTextFormatResults* m_formatResults = nullptr;
    std::vector<tbRenderChar> m_chars;
    int32 m_firstVisibleChar = -1;
    int32 m_visibleChars = 0;
    f32 m_scale[3] = {1.0f, 1.0f, 1.0f};
    f32 m_layoutScale[3] = {1.0f, 1.0f, 1.0f};
    tbVertexBuffer* m_vertexBuffer = nullptr;
    const tbTexture* m_texture = nullptr;
    bool m_static = false;
    bool m_shaking = false;
    f32 m_shakeX = 0.0f, m_shakeY = 0.0f;
    bool m_waving = false;
    bool m_alternating = false;
    f32 m_effectAmplitude = 0.0f, m_effectIncrement = 0.0f, m_effectPhase = 0.0f;
    f32 m_lineSpacing = 0.0f;
    uint32 m_visibleCharLimit = kAllChars;
    bool m_enabled = true;
    uint32 m_alignFlags = 0;
    bool m_relayout = false;
    bool m_tagsDisabled = false;
    bool m_upperCase = false;
    bool m_followLanguage = true;
    bool m_glyphFallback = false;
    bool m_boxEnabled = false;
    f32 m_boxWidth = 0.0f, m_boxHeight = 0.0f;
    void* m_boxExtra = nullptr;
    bool m_pixelSnap = false;
    uint32 m_outlineColour = 0;
    std::vector<tbTexture*> m_fadePalettes;
};
