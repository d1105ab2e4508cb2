#include "text/tbRenderObjectFont.h"

#include <GLES2/gl2.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbUtf8.h"
#include "math/tbRandom.h"
#include "render/tbCamera.h"
#include "render/tbDrawCoverage.h"
#include "render/tbIndexBuffer.h"
#include "render/tbKeptPass.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "render/tbShader.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"
#include "render/tbVertexFormat.h"
#include "system/tbPlatform.h"
#include "text/tbFont.h"
#include "text/tbTextFormatResults.h"
#include "text/tbTextTag.h"

namespace {

void FreeBuffer(tbVertexBuffer*& buffer) {
    if (!buffer) return;
    if (tbRenderDevice::Exists())
        tbRenderDevice::GetInstance()->QueueFree(buffer);
    else
        delete buffer;
    buffer = nullptr;
}

f32 Snap(f32 v, f32 a, f32 nudge) { return std::floor(v * a + 0.5f + nudge) / a; }

// Halfway pixel positions round unpredictably; a tiny push keeps a glyph's corners together.
f32 SnapNudge(f32 v, f32 a) {
    const f32 scaled = v * a;
    const f32 fraction = scaled - std::floor(scaled);
    return (fraction >= 0.499f && fraction <= 0.501f) ? 0.002f : 0.0f;
}

/// The alternating effect's clock: the phase counts in frames at this rate.
constexpr f32 kAlternateFramesPerPhase = 60.0f;
/// Frames of one up-and-down turn of the alternating effect, and those of its first half.
constexpr int32 kAlternateFrames = 120;
constexpr int32 kAlternateFirstHalfFrames = 61;

}  // namespace

tbRenderObjectFont::tbRenderObjectFont() { m_flags |= kFlag_PixelSnap; }

tbRenderObjectFont::~tbRenderObjectFont() {
    free(m_text);
    m_text = nullptr;
    FreeLayout();
}

int32 tbRenderObjectFont::CurrentLanguage() const { return tbPlatform::GetInstance().GetLanguage(); }

void tbRenderObjectFont::SetText(int32 length, const char* text, uint32 visibleLines) {
    free(m_text);
    if (!text) text = "";
    if (length <= 0) length = (int32)strlen(text);
    const size_t capacity = ((size_t)length + 4) & ~(size_t)3;
    m_text = (char*)malloc(capacity);
    TB_ASSERT(m_text != NULL, "out of memory for a text of %i bytes", length);
    memcpy(m_text, text, (size_t)length);
    m_text[length] = 0;
    m_textLength = (int32)strlen(m_text);
    m_visibleLineCount = visibleLines ? visibleLines : kDefaultVisibleLines;
    m_relayout = true;
}

void tbRenderObjectFont::SetFont(const char* path, uint32 languageMask) {
    m_baseFont = tbFont::Get(path);
    m_languageMask = languageMask;
    const int32 language = CurrentLanguage();
    const tbFont* alt = m_baseFont->GetAlternative(language);
    m_font = ((languageMask >> language) & 1) || !alt ? m_baseFont : alt;
    m_relayout = true;
}

void tbRenderObjectFont::SetGlyphScale(f32 x, f32 y, f32 z) {
    m_scale[0] = x;
    m_scale[1] = y;
    m_scale[2] = z;
}

void tbRenderObjectFont::SetStatic(bool on) {
    if (m_static == on) return;
    m_static = on;
    m_relayout = true;
}

void tbRenderObjectFont::SetLineSpacing(f32 spacing) {
    m_lineSpacing = spacing;
    m_relayout = true;
}

void tbRenderObjectFont::SetTagsDisabled(bool off) {
    if (m_tagsDisabled == off) return;
    m_tagsDisabled = off;
    m_relayout = true;
}

void tbRenderObjectFont::SetUpperCase(bool on) {
    if (m_upperCase == on) return;
    m_upperCase = on;
    m_relayout = true;
}

void tbRenderObjectFont::SetGlyphFallback(bool on) {
    if (m_glyphFallback == on) return;
    m_glyphFallback = on;
    m_relayout = true;
}

void tbRenderObjectFont::SetBox(bool enabled, f32 width, f32 height, void* extra) {
    m_boxEnabled = enabled;
    m_boxWidth = width;
    m_boxHeight = height;
    m_boxExtra = extra;
    m_relayout = true;
}

void tbRenderObjectFont::SetPixelSnap(bool on) {
    if (m_pixelSnap == on) return;
    m_pixelSnap = on;
    m_relayout = true;
}

void tbRenderObjectFont::SetFadePalettes(tbTexture* const* palettes, int32 count) {
    m_fadePalettes.assign(palettes, palettes + (count > 0 ? count : 0));
}

uint32 tbRenderObjectFont::ApplyFadePalettes(uint32 colour) const {
    const uint32 alpha = colour >> 24;
    if (alpha >= 0xFF) return colour;
    for (const tbTexture* palette : m_fadePalettes) {
        if (!palette || !palette->GetData() || palette->GetWidth() <= 0) continue;
        const uint32* entries = (const uint32*)palette->GetData();
        if ((entries[0] & 0x00FFFFFFu) != (colour & 0x00FFFFFFu)) continue;
        const f32 length = palette->GetPaletteLength() != 0.0f ? palette->GetPaletteLength() : (f32)palette->GetWidth();
        int32 index = (int32)((1.0f - (f32)alpha / 255.0f) * length) & 0xFF;
        if (index >= palette->GetWidth()) index = palette->GetWidth() - 1;
        return entries[index];
    }
    return colour;
}

void tbRenderObjectFont::SetShake(bool on, f32 amplitudeX, f32 amplitudeY) {
    m_shaking = on;
    m_shakeX = on ? amplitudeX : 0.0f;
    m_shakeY = on ? amplitudeY : 0.0f;
}

void tbRenderObjectFont::SetWave(bool on, f32 amplitude, f32 increment, f32 phase) {
    m_waving = on;
    if (!on) return;
    m_effectAmplitude = amplitude;
    m_effectIncrement = increment;
    m_effectPhase = phase;
}

void tbRenderObjectFont::SetAlternate(bool on, f32 phase, f32 amplitude) {
    m_alternating = on;
    if (!on) return;
    m_effectPhase = phase;
    m_effectAmplitude = amplitude;
}

bool tbRenderObjectFont::HasMissingGlyph() const {
    for (const tbRenderChar& c : m_chars) {
        if (c.flags & kChar_Missing) return true;
    }
    return false;
}

f32 tbRenderObjectFont::GetSnapScale() {
    if (!tbRenderDevice::Exists()) return 10.0f;
    uint32 targetW = 0, targetH = 0;
    tbRenderTarget::GetTargetSize(tbRenderTarget::kTarget_Main, &targetW, &targetH);
    int32 gameW = 0, gameH = 0;
    tbRenderDevice::GetInstance()->GetGameResolution(&gameW, &gameH);
    if (targetW == 0 || gameW <= 0) return 10.0f;
    return (f32)targetW / (f32)gameW * 10.0f;
}

void tbRenderObjectFont::FreeLayout() {
    delete m_formatResults;
    m_formatResults = nullptr;
    m_chars.clear();
    m_firstVisibleChar = -1;
    m_visibleChars = 0;
    FreeBuffer(m_vertexBuffer);
    m_texture = nullptr;
}

void tbRenderObjectFont::Update(f32 dt) {
    if (!m_text || m_textLength == 0 || !m_baseFont) {
        // An emptied text drops its last layout: the pictures its tags placed in the line
        // (a button glyph) would otherwise stay on the screen after the words went.
        if (m_formatResults && m_textLength == 0) FreeLayout();
        return;
    }

    const int32 language = CurrentLanguage();
    if (m_followLanguage && !((m_languageMask >> language) & 1)) {
        const tbFont* alt = m_baseFont->GetAlternative(language);
        const tbFont* wanted = alt ? alt : m_baseFont;
        if (wanted != m_font) {
            m_font = wanted;
            m_relayout = true;
        }
    }

    bool laidOut = false;
    if (m_relayout || !m_formatResults || m_scale[0] != m_layoutScale[0] || m_scale[1] != m_layoutScale[1] ||
        m_scale[2] != m_layoutScale[2]) {
        FreeLayout();
        Layout();
        laidOut = true;
    }
    if (!laidOut && m_static) return;

    if (!m_tagsDisabled && m_formatResults) {
        tbListIterator it(m_formatResults->openTags);
        while (tbTextTag* tag = it.NextItem<tbTextTag>()) tag->SetTime(dt);
    }
    BuildGlyphs();
    m_relayout = false;
}

void tbRenderObjectFont::Layout() {
    FormatText();
    size_t capacity = 0;
    for (uint32 i = 0; i < m_formatResults->numLines; ++i) capacity += (size_t)m_lines[i].count;
    m_chars.reserve(capacity > 0 ? capacity : 1);

    const bool kerning = m_font->GetDeclaredKerningCount() != 0;
    for (uint32 lineIndex = 0; lineIndex < m_formatResults->numLines; ++lineIndex)
        AddLineChars(m_lines[lineIndex], kerning);
    if (m_chars.empty()) m_chars.push_back(tbRenderChar());
}

void tbRenderObjectFont::FormatText() {
    m_formatResults = new tbTextFormatResults();
    tbTextFormatInput in;
    in.results = m_formatResults;
    in.tagOwner = m_tagPass;
    in.text = m_text;
    in.remaining = -1;
    in.font = m_font;
    in.maxWidth = m_boxEnabled ? m_boxWidth : FLT_MAX;
    in.lines = m_lines;
    in.tagContext = this;
    in.maxVisibleLines = m_visibleLineCount;
    for (int32 i = 0; i < 3; ++i) in.scale[i] = m_layoutScale[i] = m_scale[i];
    in.lineSpacing = m_lineSpacing;
    in.language = CurrentLanguage();
    in.breakAtTags = true;
    in.upperCase = m_upperCase;
    // Tags are parsed only when they are honoured; otherwise their text is drawn.
    int32 registryCount = 0;
    const tbTextTagRegistryEntry* registry = tbTextFormatter::GetTagRegistry(&registryCount);
    if (m_tagsDisabled) tbTextFormatter::SetTagRegistry(nullptr, 0);
    tbTextFormatter::Format(in);
    if (m_tagsDisabled) tbTextFormatter::SetTagRegistry(registry, registryCount);
    TB_ASSERT(m_formatResults->numLines < 256, "m_formatResults->numLines < 256");
}

void tbRenderObjectFont::AddLineChars(const tbTextLine& line, bool kerning) {
    const char* p = line.start;
    uint32 previous = 0;
    int32 consumed = 0;
    while (consumed < line.count && *p) {
        if (!m_tagsDisabled && *p == '<' && AddTagChar(p, consumed)) continue;
        tbRenderChar entry;
        const uint32 code = tbUtf8::Decode(p);
        ++consumed;
        const uint32 lookup = m_upperCase ? tbUtf8::ToUpper(code) : code;
        bool missing = false;
        const tbFont* from = nullptr;
        const tbFontGlyph* glyph = FindGlyphFor(lookup, &missing, &from);
        entry.glyph = glyph;
        entry.font = from && from != m_font ? from : nullptr;
        if (missing) entry.flags |= kChar_Missing;
        if (glyph) entry.advance = (f32)glyph->xAdvance * tbFont::kUnitsPerPixel * m_scale[0];
        if (kerning) entry.kerning = m_font->GetKerning(previous, lookup) * m_scale[0];
        previous = lookup;
        m_chars.push_back(entry);
    }
}

bool tbRenderObjectFont::AddTagChar(const char*& p, int32& consumed) {
    tbTextFormatResults& results = *m_formatResults;
    tbTextTag* tag = nullptr;
    bool closing = false;
    if (p[1] == '/') {
        tag = tbTextFormatter::FindTagByPosition(results.closedTags, true, p);
        closing = tag != nullptr;
    }
    if (!tag) tag = tbTextFormatter::FindTagByPosition(results.openTags, false, p);
    if (!tag) return false;
    tbRenderChar entry;
    entry.tag = tag;
    entry.flags = closing ? kChar_CloseTag : kChar_OpenTag;
    entry.advance = closing ? 0.0f : tag->GetAdvance() * m_scale[0];
    const int32 length = closing ? tag->m_closeLength : tag->m_openLength;
    for (int32 n = 0; n < length && *p; ++n) tbUtf8::Decode(p);
    consumed += length;
    m_chars.push_back(entry);
    return true;
}

const tbFontGlyph* tbRenderObjectFont::FindGlyphFor(uint32 lookup, bool* missing, const tbFont** from) const {
    if (!m_glyphFallback) return m_font->FindGlyph(lookup, missing, nullptr);
    const tbFontGlyph* glyph = m_font->FindGlyph(lookup, missing, from);
    if (*missing && m_font != m_baseFont) {
        bool baseMissing = false;
        const tbFont* baseFrom = nullptr;
        const tbFontGlyph* baseGlyph = m_baseFont->FindGlyph(lookup, &baseMissing, &baseFrom);
        if (!baseMissing) {
            glyph = baseGlyph;
            *from = baseFrom ? baseFrom : m_baseFont;
            *missing = false;
        }
    }
    return glyph;
}

void tbRenderObjectFont::SetCharAdvance(int32 index, int32 line, f32 advance) {
    if (index < 0 || index >= (int32)m_chars.size()) return;
    tbRenderChar& c = m_chars[(size_t)index];
    if (m_formatResults && line >= 0 && (uint32)line < m_formatResults->numLines) {
        m_lines[line].width += advance - c.advance;
    }
    c.advance = advance;
}

bool tbRenderObjectFont::IsCharRevealed(int32 index, int32 line) const {
    if (!m_enabled || index < 0 || index >= (int32)m_chars.size()) return false;
    if (line < 0 || (uint32)line < m_firstVisibleLine || (uint32)line >= m_firstVisibleLine + m_visibleLineCount) {
        return false;
    }
    if (m_firstVisibleChar < 0 || index < m_firstVisibleChar) return false;
    if (m_visibleCharLimit == kAllChars) return true;
    uint32 before = 0;
    for (int32 i = m_firstVisibleChar; i < index; ++i) {
        if (m_chars[(size_t)i].counted) ++before;
    }
    // Draw stops at the first counted character past the limit; uncounted ones before it draw.
    return m_chars[(size_t)index].counted ? before < m_visibleCharLimit : before <= m_visibleCharLimit;
}

void tbRenderObjectFont::GetBoxOffset(f32* x, f32* y) const {
    *x = *y = 0.0f;
    if (!m_boxEnabled || (m_alignFlags & kAlign_IgnoreBox)) return;
    if (m_alignFlags & kAlign_Right && !(m_alignFlags & kAlign_Centre))
        *x = m_boxWidth * 0.5f;
    else if ((m_alignFlags & kAlign_Centre) && !(m_alignFlags & kAlign_Right))
        *x = 0.0f;
    else
        *x = -m_boxWidth * 0.5f;
    if (m_alignFlags & kAlign_Middle)
        *y = 0.0f;
    else if (m_alignFlags & kAlign_Bottom)
        *y = -m_boxHeight * 0.5f;
    else
        *y = m_boxHeight * 0.5f;
}

struct tbRenderObjectFont::GlyphPen {
    f32 boxX = 0.0f;
    f32 startY = 0.0f;  ///< the first shown line's baseline
    f32 lineHeight = 0.0f;
    f32 fontBase = 0.0f;
    bool right = false;
    bool centre = false;
    f32 phase = 0.0f;  ///< the wave's phase at the next glyph
    int32 index = 0;   ///< the next entry of m_chars
    int32 charCount = 0;
};

void tbRenderObjectFont::BuildGlyphs() {
    if (!m_formatResults) return;
    const tbTextFormatResults& results = *m_formatResults;
    // Unclosed tags must not leak their effects into the next build or the object's colour.
    const uint32 baseColour = m_colour;
    m_shaking = m_waving = m_alternating = false;
    m_shakeX = m_shakeY = 0.0f;

    GlyphPen pen;
    f32 boxY = 0.0f;
    GetBoxOffset(&pen.boxX, &boxY);
    pen.right = (m_alignFlags & kAlign_Right) && !(m_alignFlags & kAlign_Centre);
    pen.centre = (m_alignFlags & kAlign_Centre) && !(m_alignFlags & kAlign_Right);
    pen.startY = boxY;
    if (m_alignFlags & kAlign_Middle)
        pen.startY = boxY + (results.lineHeight + results.totalHeight) * 0.5f;
    else if (m_alignFlags & kAlign_Bottom)
        pen.startY = boxY + results.lineHeight + results.totalHeight;
    pen.lineHeight = results.lineHeight;
    pen.fontBase = m_font->GetBase();
    pen.charCount = (int32)m_chars.size();

    m_firstVisibleChar = -1;
    m_visibleChars = 0;
    for (uint32 lineIndex = 0; lineIndex < results.numLines; ++lineIndex) BuildLine(lineIndex, pen);
    m_colour = baseColour;
    m_shaking = m_waving = m_alternating = false;

    if (m_static)
        BuildStaticBuffer();
    else
        FreeBuffer(m_vertexBuffer);
}

void tbRenderObjectFont::BuildLine(uint32 lineIndex, GlyphPen& pen) {
    const tbTextLine& line = m_lines[lineIndex];
    f32 penX = pen.right ? -line.width : (pen.centre ? -line.width * 0.5f : 0.0f);
    f32 lineY = 0.0f;
    const bool visible = lineIndex >= m_firstVisibleLine && lineIndex < m_firstVisibleLine + m_visibleLineCount;
    if (visible) {
        penX += pen.boxX;
        const uint32 row = m_relativeLines ? lineIndex - m_firstVisibleLine : lineIndex;
        lineY = pen.startY - pen.lineHeight * (f32)row;
        if (m_firstVisibleChar < 0) m_firstVisibleChar = pen.index;
    }
    // Walk this line's entries: the counts of the layout tell where each line ends.
    int32 consumed = 0;
    int32 position = 0;  // the character's place in the line, tag text counted
    while (consumed < line.count && pen.index < pen.charCount) {
        tbRenderChar& c = m_chars[(size_t)pen.index];
        c.colour = m_colour;
        if (c.tag) {
            const int32 length = (c.flags & kChar_CloseTag) ? c.tag->m_closeLength : c.tag->m_openLength;
            if (c.flags & kChar_OpenTag) {
                c.x = penX;
                c.y = lineY;
                c.counted = c.advance != 0.0f;
                c.tag->Apply(this, pen.index, (int32)lineIndex);
                penX += c.advance;
            } else {
                c.tag->Restore(this, pen.index);
            }
            consumed += length;
            position += length;
        } else {
            PlaceGlyph(c, penX, lineY, position, pen);
            penX += c.advance;
            ++consumed;
            ++position;
        }
        if (visible) ++m_visibleChars;
        ++pen.index;
    }
}

void tbRenderObjectFont::PlaceGlyph(tbRenderChar& c, f32& penX, f32 lineY, int32 position, GlyphPen& pen) {
    c.counted = true;
    penX += c.kerning;
    f32 x = penX, y = lineY;
    if (c.font) y += c.font->GetBase() - pen.fontBase;
    c.phase = pen.phase;
    if (m_waving && m_effectAmplitude != 0.0f) {
        y += std::sin(m_effectPhase + pen.phase) * m_effectAmplitude;
        pen.phase += m_effectIncrement;
    }
    if (m_alternating) {
        const bool firstHalf =
            ((int32)(m_effectPhase * kAlternateFramesPerPhase) % kAlternateFrames) < kAlternateFirstHalfFrames;
        const bool odd = (position & 1) != 0;
        y += firstHalf != odd ? m_effectAmplitude : -m_effectAmplitude;
    }
    if (!m_waving && !m_alternating) pen.phase = 0.0f;
    if (m_shaking) {
        x += tbRandom::Range(-m_shakeX, m_shakeX);
        y += tbRandom::Range(-m_shakeY, m_shakeY);
    }
    c.x = x;
    c.y = y;
}

void tbRenderObjectFont::BuildStaticBuffer() {
    FreeBuffer(m_vertexBuffer);
    m_texture = nullptr;
    if (m_firstVisibleChar < 0 || !tbRenderDevice::Exists()) return;
    int32 glyphs = 0;
    int32 textureCount = 0;
    for (int32 i = m_firstVisibleChar; i < m_firstVisibleChar + m_visibleChars; ++i) {
        const tbRenderChar& c = m_chars[(size_t)i];
        if (!c.glyph || !c.glyph->texture) continue;
        if (c.glyph->texture != m_texture) {
            ++textureCount;
            if (!m_texture) m_texture = c.glyph->texture;
        }
        ++glyphs;
    }
    if (textureCount > 1) {
        TB_ASSERT_TEXT("textureCount <= 1",
                       "This only works with single texture fonts right now...yell loud if we need more");
    }
    if (glyphs == 0) return;

    const f32 a = GetSnapScale();
    const bool snap = m_pixelSnap && (m_flags & kFlag_PixelSnap);
    // The object's matrix scales the whole buffer, so positions are kept unscaled here, as
    // the glyph-by-glyph path does.
    const f32 sx = m_scale[0] != 0.0f ? m_scale[0] : 1.0f;
    const f32 sy = m_scale[1] != 0.0f ? m_scale[1] : 1.0f;
    m_vertexBuffer = new tbVertexBuffer(tbVertexFormat::kFormat_PosTex, glyphs * 4, GL_STATIC_DRAW);
    f32* out = (f32*)m_vertexBuffer->GetWriteBuffer(0);
    for (int32 i = m_firstVisibleChar; i < m_firstVisibleChar + m_visibleChars; ++i) {
        const tbRenderChar& c = m_chars[(size_t)i];
        if (!c.glyph || !c.glyph->texture) continue;
        const tbFont* font = c.font ? c.font : m_font;
        const f32* quad = font->GetVertexData() + (size_t)c.glyph->quadIndex * 4 * tbFont::kFloatsPerVertex;
        f32 ex = 0.0f, ey = 0.0f;
        if (snap) {
            ex = SnapNudge(quad[0] + c.x / sx, a);
            ey = SnapNudge(quad[1] + c.y / sy, a);
        }
        for (int32 v = 0; v < 4; ++v) {
            const f32* in = quad + v * tbFont::kFloatsPerVertex;
            f32 x = in[0] + c.x / sx, y = in[1] + c.y / sy;
            if (snap) {
                x = Snap(x, a, ex);
                y = Snap(y, a, ey);
            }
            out[0] = x;
            out[1] = y;
            out[2] = 0.0f;
            out[3] = in[3];
            out[4] = in[4];
            out += tbFont::kFloatsPerVertex;
        }
    }
    m_vertexBuffer->SetVertexCount(glyphs * 4);
    m_vertexBuffer->Commit();
}

void tbRenderObjectFont::Draw() {
    if (!m_enabled || !m_text || m_textLength == 0 || !m_baseFont) return;
    if (m_selfUpdateStep != 0.0f) {
        // A kept pass may be run twice in a frame, its draws only taken down the first time:
        // the text moves on once, in the first.
        const uint32 frame = tbRenderDevice::Exists() ? tbRenderDevice::GetInstance()->GetFrameNumber() : 0;
        if (!tbKeptPass::IsTakingDown() || m_selfUpdatedFrame != frame) Update(m_selfUpdateStep);
        m_selfUpdatedFrame = tbKeptPass::IsOnlyTakingDown() ? frame : 0;
    }
    if ((m_colour >> 24) == 0 || m_visibleChars == 0) return;

    const bool outline = (m_outlineColour >> 24) != 0;
    static const f32 kOutlineOffsets[4][2] = {{-0.1f, 0.0f}, {0.1f, 0.0f}, {0.0f, -0.1f}, {0.0f, 0.1f}};
    tbRenderPass* pass = tbRenderPass::GetCurrent();
    const bool textFirst = pass && pass->GetSortFunction() == &tbRenderPass::SortAscending;
    if (!outline || textFirst) DrawOnce(0.0f, 0.0f, 0.0f, m_colour, false);
    if (outline) {
        for (int32 i = 0; i < 4; ++i) {
            DrawOnce(kOutlineOffsets[i][0], kOutlineOffsets[i][1], 0.1f * (f32)(i + 1), m_outlineColour, true);
        }
        if (!textFirst) DrawOnce(0.0f, 0.0f, 0.0f, m_colour, false);
    }
}

void tbRenderObjectFont::DrawOnce(f32 offsetX, f32 offsetY, f32 offsetZ, uint32 colour, bool copy) {
    tbRenderPass* pass = tbRenderPass::GetCurrent();
    if (!pass) return;
    tbCamera* camera = pass->GetCamera(m_cameraIndex < tbRenderPass::kCamera_Count ? m_cameraIndex : 0);
    if (!camera) camera = pass->GetCamera(0);
    if (!camera) return;
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    const int32 view = pass->GetViewIndex();
    const tbMatrix4& viewProjection = camera->GetViewProjection(view);
    device->SetDrawDepth(m_drawDepth * camera->GetDepthFactor(view), (m_flags & kFlag_DepthFlag) != 0);

    tbShader::GetFontShader()->Bind();
    tbRenderDeviceGL::BindIndexBuffer(device->GetQuadIndexBuffer());
    const uint32 filter = m_pixelSnap ? GL_NEAREST : GL_LINEAR;
    const int32 maxIndex = device->GetQuadIndexBuffer()->GetCount();

    tbMatrix4 world = m_transform;
    world.m[3] += offsetX;
    world.m[7] += offsetY;
    world.m[11] += offsetZ;

    if (m_static) {
        DrawStatic(world, viewProjection, colour, filter, maxIndex);
        return;
    }
    DrawGlyphs(world, viewProjection, colour, copy, filter, maxIndex);
}

void tbRenderObjectFont::DrawStatic(const tbMatrix4& world, const tbMatrix4& viewProjection, uint32 colour,
                                    uint32 filter, int32 maxIndex) {
    if (!m_vertexBuffer || !m_texture) return;
    tbMatrix4 wvp;
    tbMatrix4::MultiplyNew(&wvp, world, viewProjection);
    tbRenderDeviceGL::SetMatrix(wvp);
    tbRenderDeviceGL::SetColorUniform("g_tint", ApplyFadePalettes(colour));
    tbRenderDeviceGL::BindVertexBuffer(m_vertexBuffer);
    tbRenderDeviceGL::BindTexture(0, m_texture);
    tbRenderDeviceGL::SetTextureFilter(0, filter);
    int32 indices = m_vertexBuffer->GetVertexCount() / 2 * 3;
    if (indices > maxIndex) indices = maxIndex;
    tbRenderDeviceGL::DrawIndexedTriangles(0, indices);
    if (tbDrawCoverage::IsOn()) {
        tbDrawCoverage::AddQuads(
            tbDrawCoverage::Quads("text", wvp, m_texture)
                .Vertices(m_vertexBuffer->GetData(), m_vertexBuffer->GetStride(), 0, indices / 6 * 4)
                .Discards(true)
                .TintAlpha(colour >> 24)
                .Blending(glIsEnabled(GL_BLEND) == GL_TRUE));
    }
    if (m_pixelSnap) tbRenderDeviceGL::SetTextureFilter(0, GL_LINEAR);
}

void tbRenderObjectFont::DrawGlyphs(const tbMatrix4& world, const tbMatrix4& viewProjection, uint32 colour, bool copy,
                                    uint32 filter, int32 maxIndex) {
    const f32 a = GetSnapScale();
    // An outline copy draws every glyph in its one colour.
    if (copy) tbRenderDeviceGL::SetColorUniform("g_tint", ApplyFadePalettes(colour));
    uint32 tint = copy ? colour : 0;
    bool tintSet = copy;
    const tbVertexBuffer* boundBuffer = nullptr;
    const tbTexture* boundTexture = nullptr;
    uint32 counted = 0;
    const int32 end = m_firstVisibleChar + m_visibleChars;
    for (int32 i = m_firstVisibleChar; i >= 0 && i < end && i < (int32)m_chars.size(); ++i) {
        const tbRenderChar& c = m_chars[(size_t)i];
        if (c.counted) {
            if (counted >= m_visibleCharLimit) break;
            ++counted;
        }
        if (!c.glyph || !c.glyph->texture) continue;
        const tbFont* font = c.font ? c.font : m_font;
        const tbVertexBuffer* buffer = font->GetVertexBuffer();
        if (!buffer || (int32)(c.glyph->quadIndex * 6 + 6) > maxIndex) continue;
        if (!copy && (!tintSet || c.colour != tint)) {
            tbRenderDeviceGL::SetColorUniform("g_tint", ApplyFadePalettes(c.colour));
            tint = c.colour;
            tintSet = true;
        }
        tbMatrix4 glyphWorld = world;
        f32 x = world.m[3] + c.x, y = world.m[7] + c.y;
        if (m_pixelSnap) {
            x = Snap(x, a, SnapNudge(x, a));
            y = Snap(y, a, SnapNudge(y, a));
        }
        glyphWorld.m[3] = x;
        glyphWorld.m[7] = y;
        tbMatrix4 wvp;
        tbMatrix4::MultiplyNew(&wvp, glyphWorld, viewProjection);
        tbRenderDeviceGL::SetMatrix(wvp);
        if (buffer != boundBuffer) {
            tbRenderDeviceGL::BindVertexBuffer(buffer);
            boundBuffer = buffer;
        }
        if (c.glyph->texture != boundTexture) {
            tbRenderDeviceGL::BindTexture(0, c.glyph->texture);
            tbRenderDeviceGL::SetTextureFilter(0, filter);
            boundTexture = c.glyph->texture;
        }
        tbRenderDeviceGL::DrawIndexedTriangles((int32)c.glyph->quadIndex * 6, 6);
        if (tbDrawCoverage::IsOn()) {
            tbDrawCoverage::AddQuads(
                tbDrawCoverage::Quads("text", wvp, c.glyph->texture)
                    .Vertices(buffer->GetData(), buffer->GetStride(), (int32)c.glyph->quadIndex * 4, 4)
                    .Discards(true)
                    .Blending(glIsEnabled(GL_BLEND) == GL_TRUE));
        }
    }
    if (m_pixelSnap && boundTexture) tbRenderDeviceGL::SetTextureFilter(0, GL_LINEAR);
}
