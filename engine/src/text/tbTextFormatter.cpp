#include "text/tbTextFormatter.h"

#include <cmath>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbUtf8.h"
#include "text/tbFont.h"
#include "text/tbTextFormatResults.h"
#include "text/tbTextTag.h"

const tbNamedColor* g_namedColors = nullptr;
int32 g_namedColorCount = 0;

namespace {

const tbTextTagRegistryEntry* s_registry = nullptr;
int32 s_registryCount = 0;

// No break after these (opening brackets and currency signs).
constexpr uint32 kNoBreakAfter[] = {0x2018, 0x201C, 0xFF08, 0x3014, 0xFF3B, 0xFF5B, 0x3008, 0x300A, 0x300C,
                                    0x300E, 0x3010, 0xFFE5, 0xFF04, 0xFFE0, 0xFFE1, 0xFF20, 0x3012, 0x266F};
// No break before these (closing punctuation, small kana, marks).
constexpr uint32 kNoBreakBefore[] = {
    0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01, 0x2019, 0x201D, 0xFF09, 0x3015, 0xFF3D,
    0xFF5D, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x002C, 0x002E, 0x003F, 0x0021, 0x3005, 0x30FC, 0x3041,
    0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1, 0x30A3, 0x30A5, 0x30A7,
    0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x309B, 0x309C, 0x0025, 0x30FD, 0x30FE, 0x309D, 0x309E,
    0x3003, 0x2032, 0x2033, 0x2103, 0x00B0, 0x3017, 0x3019, 0x301B, 0x301C, 0xFF5E};
// Kana text breaks after these.
constexpr uint32 kBreakAfterKana[] = {0x002D, 0xFF0D, 0x3001, 0x3002};

// One of the lists above with what answers most questions at once: a bit per ASCII member and
// the smallest member (the lists are short but asked about every character of every line).
struct CodeSet {
    uint64 ascii[2] = {0, 0};
    uint32 smallest = 0xFFFFFFFFu;
    const uint32* list = nullptr;
    size_t size = 0;

    constexpr bool Contains(uint32 c) const {
        if (c < 128) return (ascii[c >> 6] >> (c & 63)) & 1u;
        if (c < smallest) return false;
        for (size_t i = 0; i < size; ++i) {
            if (list[i] == c) return true;
        }
        return false;
    }
};

template <size_t N>
constexpr CodeSet MakeCodeSet(const uint32 (&list)[N]) {
    CodeSet set;
    set.list = list;
    set.size = N;
    for (uint32 v : list) {
        if (v < 128) set.ascii[v >> 6] |= uint64(1) << (v & 63);
        if (v < set.smallest) set.smallest = v;
    }
    return set;
}

constexpr CodeSet kNoBreakAfterSet = MakeCodeSet(kNoBreakAfter);
constexpr CodeSet kNoBreakBeforeSet = MakeCodeSet(kNoBreakBefore);
constexpr CodeSet kBreakAfterKanaSet = MakeCodeSet(kBreakAfterKana);

inline bool BreakBefore(uint32 previous, uint32 current, int32 language) {
    if (current == 0x20 || current == 0x3000) return !kNoBreakAfterSet.Contains(previous);
    switch (language) {
        case 5:
        case 9:
        case 10:
        case 11:
            return !kNoBreakBeforeSet.Contains(current) &&
                   (previous == '-' || (current >= 0x2000 && !kNoBreakAfterSet.Contains(previous)));
        case 6: return kBreakAfterKanaSet.Contains(previous) && !kNoBreakBeforeSet.Contains(current);
        default: return previous == '-' && !kNoBreakBeforeSet.Contains(current);
    }
}

// Between two one-byte characters the rules of every language come down to this: a blank is
// a break, and so is a hyphen before anything but closing punctuation.
static_assert(kNoBreakAfterSet.ascii[0] == 0 && kNoBreakAfterSet.ascii[1] == 0, "no one-byte opener");
static_assert(kBreakAfterKanaSet.ascii[0] == uint64(1) << '-' && kBreakAfterKanaSet.ascii[1] == 0, "the hyphen");

// What a plain run knows of a byte before its layout has looked at it: nothing yet, or that
// it stops there (the terminator, multi-byte sequences, line ends, and "<" where tags are
// parsed); and whether a line may break between a hyphen and it.
enum : uint8 { kRun_Unknown = 0, kRun_Takes = 1, kRun_Stop = 2 };
struct ByteTables {
    uint8 run[256] = {};
    uint8 runOrTag[256] = {};
    bool breaksAfterHyphen[128] = {};
    constexpr ByteTables() {
        for (int32 c = 0x80; c < 256; ++c) run[c] = kRun_Stop;
        run[0] = run[(uint8)'\r'] = run[(uint8)'\n'] = kRun_Stop;
        for (int32 c = 0; c < 256; ++c) runOrTag[c] = run[c];
        runOrTag[(uint8)'<'] = kRun_Stop;
        for (uint32 c = 0; c < 128; ++c) breaksAfterHyphen[c] = !kNoBreakBeforeSet.Contains(c);
    }
};
constexpr ByteTables kBytes;

// A row of kerning amounts that are all zero: the row of every character that kerns with
// nothing. Adding one of its zeros leaves a width as it was.
const f32 kNoKerning[128] = {};

// What a plain run needs of each one-byte character, looked up once per layout: the glyph
// of its looked-up form (upper case where asked), the scaled advance, whether a plain run
// takes it, and its kerning row: the scaled kerning of the pair it starts with each one-byte
// character after it.
class AsciiGlyphs {
public:
    AsciiGlyphs(const tbFont* font, f32 scaleX, bool upperCase, bool kerning, bool tags)
        : m_font(font), m_scaleX(scaleX), m_upperCase(upperCase), m_kerning(kerning) {
        std::memset(m_state, 0, sizeof(m_state));
        std::memset(m_rows, 0, sizeof(m_rows));
        std::memcpy(m_run, tags ? kBytes.runOrTag : kBytes.run, sizeof(m_run));
    }
    void Prepare(uint32 code) {
        if (!m_state[code]) Fill(code);
    }
    /// Whether a plain run takes the byte: one-byte characters that no tag, line end or
    /// multi-byte sequence starts, once their glyph and kerning row are ready.
    bool Takes(uint32 code) {
        const uint8 run = m_run[code];
        return run == kRun_Takes || (run == kRun_Unknown && PrepareRun(code));
    }
    uint32 Lookup(uint32 code) const { return m_upperCase && code >= 'a' && code <= 'z' ? code - 0x20 : code; }
    f32 Advance(uint32 code) const { return m_advances[code]; }
    const tbFontGlyph* Glyph(uint32 code) const { return m_glyphs[code]; }
    /// The kerning row of a character a plain run took, indexed by the next character.
    const f32* KerningRow(uint32 code) const { return m_rows[code]; }
    /// The kerning row of any one-byte character (already looked up or not), made when first
    /// asked for; null when the layout has no row left for it.
    const f32* RowOf(uint32 code) {
        if (const f32* row = m_rows[code]) return row;
        return FillRow(code);
    }

private:
    // Rows for the characters that start kerning runs; a layout that meets more of them
    // leaves the rest to the character-by-character step.
    static constexpr int32 kKerningRows = 8;

    __attribute__((noinline)) void Fill(uint32 code) {
        const tbFontGlyph* glyph = m_font->FindGlyph(Lookup(code));
        m_glyphs[code] = glyph;
        // A missing glyph's advance is 0: adding it changes nothing, as a width is never -0.
        m_advances[code] = glyph ? (f32)glyph->xAdvance * tbFont::kUnitsPerPixel * m_scaleX : 0.0f;
        m_state[code] = 1;
    }
    __attribute__((noinline)) bool PrepareRun(uint32 code) {
        if (!RowOf(code)) {
            m_run[code] = kRun_Stop;
            return false;
        }
        m_run[code] = kRun_Takes;
        return true;
    }
    // The row of a character's pairs as tbFont::GetKerning reads them: where a second
    // character is declared twice, the first declaration counts.
    __attribute__((noinline)) const f32* FillRow(uint32 code) {
        Prepare(code);
        const tbFontGlyph* glyph = m_glyphs[code];
        const tbFontKerning* begin = nullptr;
        const tbFontKerning* end = nullptr;
        if (m_kerning && glyph && glyph->kerning) m_font->GetKerningRun(Lookup(code), &begin, &end);
        if (begin == end) return m_rows[code] = kNoKerning;
        if (m_rowsUsed == kKerningRows) return nullptr;
        f32* row = m_rowStore[m_rowsUsed++];
        std::memset(row, 0, sizeof(m_rowStore[0]));
        for (const tbFontKerning* k = end; k != begin;) {
            --k;
            const uint32 second = k->second;
            if (second >= 128) continue;
            const f32 amount = k->amount * m_scaleX;
            // Upper-cased text looks both cases of a letter up as the capital.
            if (!m_upperCase || second < 'a' || second > 'z') row[second] = amount;
            if (m_upperCase && second >= 'A' && second <= 'Z') row[second + 0x20] = amount;
        }
        return m_rows[code] = row;
    }

    const tbFont* m_font;
    f32 m_scaleX;
    bool m_upperCase;
    bool m_kerning;
    uint8 m_state[128];  // 1 once the glyph and advance are known
    uint8 m_run[256];
    int32 m_rowsUsed = 0;
    f32 m_advances[128];
    const tbFontGlyph* m_glyphs[128];
    const f32* m_rows[128];  // null until made
    f32 m_rowStore[kKerningRows][128];
};

bool IsSkippableBlank(uint32 c) { return c == 0x20 || c == 0xA0 || c == 0x3000; }

// Moves past count code points; returns how many were really there.
int32 SkipCodePoints(const char*& pos, int32 count) {
    int32 skipped = 0;
    while (skipped < count && *pos) {
        tbUtf8::Decode(pos);
        ++skipped;
    }
    return skipped;
}

struct BreakPoint {
    bool valid = false;
    const char* pos = nullptr;
    int32 remaining = 0;
    f32 width = 0.0f;
    int32 count = 0;
    uint32 consumed = 0;
};

// What stays the same through a line of one layout.
struct RunRules {
    f32 maxWidth = 0.0f;
    f32 scaleX = 1.0f;
    bool finiteScale = true;
    int32 language = 0;
    bool kerning = false;
    bool upperCase = false;
    bool wrapped = false;  // the line before ended without a newline
};

// Where a layout is: the text position with what may still be read and what was consumed,
// and the line so far.
struct LayoutCursor {
    const char* pos = nullptr;
    int32 remaining = -1;
    uint32 consumed = 0;  // code points from the start to pos
    f32 width = 0.0f;
    int32 count = 0;
    BreakPoint breakPoint;
    uint32 previous = 0;      // the line's previous character
    uint32 previousKern = 0;  // its looked-up form, for kerning
    // Its glyph, once one was looked up on this line: a glyph that starts no kerning run
    // kerns with nothing, which spares the font's own look-up of it.
    const tbFontGlyph* previousGlyph = nullptr;
    bool previousGlyphKnown = false;
    bool fixed = false;
    bool placed = false;

    void StartLine() {
        width = 0.0f;
        count = 0;
        breakPoint = BreakPoint();
        previous = previousKern = 0;
        previousGlyph = nullptr;
        previousGlyphKnown = false;
        fixed = placed = false;
    }
    // Moves on by one code point, which ends at next.
    void Advance(const char* next) {
        pos = next;
        if (remaining > 0) --remaining;
        ++consumed;
    }
    void MarkBreak() { breakPoint = BreakPoint{true, pos, remaining, width, count, consumed}; }
    void BackToBreak() {
        pos = breakPoint.pos;
        remaining = breakPoint.remaining;
        width = breakPoint.width;
        count = breakPoint.count;
        consumed = breakPoint.consumed;
    }
    // The line's width with one more glyph.
    f32 WidthWith(const tbFontGlyph* glyph, uint32 lookup, const RunRules& rules, const tbFont* font) const {
        f32 newWidth = width;
        if (glyph) newWidth += (f32)glyph->xAdvance * tbFont::kUnitsPerPixel * rules.scaleX;
        if (rules.kerning) {
            const bool none = previousGlyphKnown && (!previousGlyph || !previousGlyph->kerning);
            newWidth += (none ? 0.0f : font->GetKerning(previousKern, lookup)) * rules.scaleX;
        }
        return newWidth;
    }
};

// The characters most text is made of, many at a time: one-byte characters that are no tag,
// no line end and no blank a wrapped line drops, and that fit the line. Each is taken exactly
// as the full step of Format takes it; the first that needs more is left untouched. One byte
// is one code point here, so the counts follow from how many were taken. Only for a finite
// scale: an infinite or NaN one makes even a kerning of 0 count.
void TakePlainRun(LayoutCursor& cursor, const RunRules& rules, const tbFont* font, AsciiGlyphs& glyphs) {
    const char* const start = cursor.pos;
    if (!rules.finiteScale || (rules.wrapped && !cursor.placed && IsSkippableBlank((uint8)*start))) return;
    const uint32 budget = cursor.remaining < 0 ? 0xFFFFFFFFu : (uint32)cursor.remaining;
    const f32 maxWidth = rules.maxWidth;
    const bool fixed = cursor.fixed;
    f32 width = cursor.width;
    uint32 previous = cursor.previous;
    // The kerning row of the character before. The first character of the run kerns with
    // whatever came before the run (any character, or nothing at the line's start): the row
    // of a one-byte one, else a row of which only the first character's entry is written,
    // and read.
    const f32* kerning = kNoKerning;
    f32 firstRow[128];
    const uint32 first = (uint8)*start;
    if (rules.kerning && first < 128 &&
        (!cursor.previousGlyphKnown || (cursor.previousGlyph && cursor.previousGlyph->kerning))) {
        kerning = cursor.previousKern < 128 ? glyphs.RowOf(cursor.previousKern) : nullptr;
        if (!kerning) {
            firstRow[first] = font->GetKerning(cursor.previousKern, glyphs.Lookup(first)) * rules.scaleX;
            kerning = firstRow;
        }
    }
    uint32 taken = 0;
    for (; taken < budget; ++taken) {
        const uint32 code = (uint8)start[taken];
        if (!glyphs.Takes(code)) break;
        f32 newWidth = width + glyphs.Advance(code);
        newWidth += kerning[code];
        if (!(newWidth <= maxWidth)) break;
        const bool canBreak = previous < 128 ? code == ' ' || (previous == '-' && kBytes.breaksAfterHyphen[code])
                                             : BreakBefore(previous, code, rules.language);
        if (canBreak && !fixed) {
            const int32 remaining = cursor.remaining < 0 ? cursor.remaining : cursor.remaining - (int32)taken;
            cursor.breakPoint =
                BreakPoint{true, start + taken, remaining, width, cursor.count + (int32)taken, cursor.consumed + taken};
        }
        previous = code;
        kerning = glyphs.KerningRow(code);
        width = newWidth;
    }
    if (taken == 0) return;
    cursor.pos = start + taken;
    if (cursor.remaining > 0) cursor.remaining -= (int32)taken;
    cursor.consumed += taken;
    cursor.count += (int32)taken;
    cursor.width = width;
    cursor.previous = previous;
    cursor.previousKern = glyphs.Lookup(previous);
    cursor.previousGlyph = glyphs.Glyph(previous);
    cursor.previousGlyphKnown = true;
    cursor.placed = true;
}

// Parses the tag that starts at "<" (pos), or finds it again when an earlier pass parsed it.
// Null means the "<" is an ordinary character. A tag without its closing bracket is text too:
// a stray "<" in a typed name must never stop the game.
tbTextTag* ParseTag(tbTextFormatInput& in, const char* pos, int32 remaining, bool* closing) {
    tbTextFormatResults& results = *in.results;
    const char* after = pos + 1;
    *closing = after[0] == '/' && after[1] != 0 && (remaining < 0 || remaining > 2);
    if (tbTextTag* found =
            tbTextFormatter::FindTagByPosition(*closing ? results.closedTags : results.openTags, *closing, pos)) {
        return found;
    }

    const char* name = *closing ? after + 1 : after;
    int32 nameLength = 0;
    while (nameLength < tbTextFormatter::kMaxTagName && name[nameLength] && name[nameLength] != ' ' &&
           name[nameLength] != '/' && name[nameLength] != '>') {
        ++nameLength;
    }
    if (nameLength == 0) return nullptr;
    int32 entry = -1;
    for (int32 i = 0; i < s_registryCount; ++i) {
        const char* entryName = s_registry[i].name;
        if (entryName && strlen(entryName) >= (size_t)nameLength && memcmp(entryName, name, (size_t)nameLength) == 0) {
            entry = i;
            break;
        }
    }
    if (entry < 0) return nullptr;

    // The tag runs to and including its ">", within what may still be read.
    const char* scan = pos;
    int32 length = 0;
    bool closed = false;
    while (*scan && (remaining < 0 || length < remaining)) {
        const char c = *scan;
        tbUtf8::Decode(scan);
        ++length;
        if (c == '>') {
            closed = true;
            break;
        }
    }
    if (!closed) {
        tbLog("Tag needs closing bracket: %s\n", pos);
        return nullptr;
    }

    if (*closing) {
        tbListIterator it(results.openTags);
        while (tbTextTag* tag = it.NextItem<tbTextTag>()) {
            if (tag->m_registryIndex == entry && tag->m_closePosition == nullptr) {
                tag->m_closePosition = pos;
                tag->m_closeLength = length;
                results.closedTags.PushBack(&tag->m_closedNode);
                return tag;
            }
        }
        return nullptr;
    }

    tbTextTag* tag = s_registry[entry].factory ? s_registry[entry].factory->Create(in.tagOwner, 0, 0) : nullptr;
    if (!tag) return nullptr;
    tag->m_registryIndex = entry;
    tag->m_openPosition = pos;
    tag->m_openLength = length;
    results.openTags.PushBack(&tag->m_openNode);

    // Attributes: blank-separated name=value pairs up to ">" or "/>".
    const char* last = scan - 1;  // the ">"
    if (last > name + nameLength && last[-1] == '/') --last;
    const char* a = name + nameLength;
    while (a < last) {
        while (a < last && *a == ' ') ++a;
        const char* attrName = a;
        while (a < last && *a != ' ' && *a != '=') ++a;
        const int32 attrNameLength = (int32)(a - attrName);
        if (a < last && *a == '=') {
            ++a;
            const char* value = a;
            while (a < last && *a != ' ') ++a;
            const int32 index = tag->FindAttribute(attrName, attrNameLength);
            if (index >= 0) tag->SetAttribute(index, value, (int32)(a - value));
        }
    }
    tag->Begin(in.tagContext);
    tag->OnParsed();
    return tag;
}

enum TagStep { kTagStep_NotATag, kTagStep_Taken, kTagStep_EndsLine };

/// A tag at the cursor takes its advance (an opening one) and is stepped over; a tag too wide for
/// the line ends it at the last break instead.
TagStep TakeTag(tbTextFormatInput& in, LayoutCursor& c, const RunRules& rules, bool breakAtTags) {
    bool closing = false;
    tbTextTag* tag = ParseTag(in, c.pos, c.remaining, &closing);
    if (!tag) return kTagStep_NotATag;
    if (!c.fixed && breakAtTags && BreakBefore(c.previous, '<', rules.language)) c.MarkBreak();
    if (!closing) {
        const f32 advance = tag->GetAdvance();
        if (c.width + advance > rules.maxWidth && c.breakPoint.valid) {
            c.BackToBreak();
            return kTagStep_EndsLine;
        }
        c.width += advance;
    }
    const int32 length = closing ? tag->m_closeLength : tag->m_openLength;
    const int32 skipped = SkipCodePoints(c.pos, length);
    if (c.remaining > 0) c.remaining = c.remaining > skipped ? c.remaining - skipped : 0;
    c.count += skipped;
    c.consumed += (uint32)skipped;
    c.placed = true;
    if (tag->m_type == tbTextTag::kType_Break && (rules.language == 5 || rules.language == 6)) {
        c.MarkBreak();
        c.fixed = true;
    }
    return kTagStep_Taken;
}

/// Lays out one line from the cursor into `line`: true when it ended at a line break in the text,
/// false when it wrapped, ran out of room or the text ended.
bool LayLine(tbTextFormatInput& in, LayoutCursor& c, const RunRules& rules, AsciiGlyphs& glyphs, tbTextLine& line,
             bool breakAtTags) {
    const tbFont* font = in.font;
    for (;;) {
        if (font && (uint8)*c.pos < 0x80) TakePlainRun(c, rules, font, glyphs);
        if (c.remaining == 0 || !*c.pos) return false;
        const char* next = c.pos;
        uint32 code;
        if ((uint8)*next < 0x80) {
            code = (uint8)*next++;  // what the decoder gives for a one-byte sequence
        } else {
            code = tbUtf8::Decode(next);
        }
        if (next == c.pos) return false;

        if (code == '<' && s_registryCount > 0 && *next && c.remaining != 1) {
            const TagStep step = TakeTag(in, c, rules, breakAtTags);
            if (step == kTagStep_EndsLine) return false;
            if (step == kTagStep_Taken) continue;
        }

        if (code == '\r' || code == '\n') {
            c.Advance(next);
            if (code == '\r' && *c.pos == '\n' && c.remaining != 0) c.Advance(c.pos + 1);
            return true;
        }

        if (!c.fixed && BreakBefore(c.previous, code, rules.language)) c.MarkBreak();
        const uint32 lookup = rules.upperCase ? tbUtf8::ToUpper(code) : code;
        const tbFontGlyph* glyph = nullptr;
        if (font && code < 128) {
            glyphs.Prepare(code);  // the same look-up: one-byte characters upper-case alike
            glyph = glyphs.Glyph(code);
        } else if (font) {
            glyph = font->FindGlyph(lookup);
        }
        const f32 newWidth = c.WidthWith(glyph, lookup, rules, font);
        c.previous = code;
        c.previousKern = lookup;
        c.previousGlyph = glyph;
        c.previousGlyphKnown = true;

        if (newWidth <= rules.maxWidth) {
            if (rules.wrapped && !c.placed && IsSkippableBlank(code)) {
                // A wrapped line does not start with the blank it wrapped at.
                c.Advance(next);
                line.start = c.pos;
                c.width = 0.0f;
                c.previous = c.previousKern = 0;
                c.previousGlyphKnown = false;
                c.breakPoint.valid = false;
                continue;
            }
            c.width = newWidth;
            c.Advance(next);
            ++c.count;
            c.placed = true;
            continue;
        }
        if (c.breakPoint.valid) c.BackToBreak();
        return false;
    }
}

}  // namespace

void tbTextFormatter::SetTagRegistry(const tbTextTagRegistryEntry* entries, int32 count) {
    s_registry = entries;
    s_registryCount = entries ? count : 0;
}

const tbTextTagRegistryEntry* tbTextFormatter::GetTagRegistry(int32* count) {
    if (count) *count = s_registryCount;
    return s_registry;
}

bool tbTextFormatter::CanBreakBefore(uint32 previous, uint32 current, int32 language) {
    return BreakBefore(previous, current, language);
}

tbTextTag* tbTextFormatter::FindTagByPosition(tbList& list, bool closing, const char* position) {
    for (tbListNode* node = list.GetHead(); node; node = node->GetNext()) {
        tbTextTag* tag = node->Get<tbTextTag>();
        if ((closing ? tag->m_closePosition : tag->m_openPosition) == position) return tag;
    }
    return nullptr;
}

bool tbTextFormatter::FindNamedColor(const char* name, int32 nameLength, uint32* colour) {
    if (!g_namedColors || nameLength <= 0) return false;
    for (int32 i = 0; i < g_namedColorCount; ++i) {
        const char* entry = g_namedColors[i].name;
        if (entry && strlen(entry) >= (size_t)nameLength && memcmp(entry, name, (size_t)nameLength) == 0) {
            *colour = g_namedColors[i].colour;
            return true;
        }
    }
    return false;
}

void tbTextFormatter::Format(tbTextFormatInput& in) {
    TB_ASSERT(in.results != NULL);
    tbTextFormatResults& results = *in.results;
    const tbFont* font = in.font;
    const f32 scaleX = in.scale[0];

    LayoutCursor c;
    c.pos = in.text ? in.text : "";
    c.remaining = in.remaining;
    const int32 startRemaining = c.remaining;
    uint32 lineCount = 0;
    AsciiGlyphs glyphs(font, scaleX, in.upperCase, font && font->GetDeclaredKerningCount() != 0, s_registryCount > 0);
    // The input is the caller's local: nothing the loop calls can change these.
    RunRules rules;
    rules.maxWidth = in.maxWidth;
    rules.scaleX = scaleX;
    rules.finiteScale = std::isfinite(scaleX);
    rules.language = in.language;
    rules.kerning = font && font->GetDeclaredKerningCount() != 0;
    rules.upperCase = in.upperCase;
    const bool breakAtTags = in.breakAtTags;

    while (lineCount < (uint32)kMaxLines && c.remaining != 0 && *c.pos) {
        tbTextLine line;
        line.start = c.pos;
        c.StartLine();
        const bool newline = LayLine(in, c, rules, glyphs, line, breakAtTags);

        line.width = c.width;
        line.count = c.count;
        if (in.lines) in.lines[lineCount] = line;
        ++lineCount;
        rules.wrapped = !newline;
    }

    const char* const pos = c.pos;
    const int32 remaining = c.remaining;
    results.end = pos;
    results.numChars = startRemaining >= 0 ? (uint32)(startRemaining - remaining) : c.consumed;

    // Tags parsed beyond the laid-out text would never be applied or restored.
    tbListIterator it(results.openTags);
    while (tbTextTag* tag = it.NextItem<tbTextTag>()) {
        if (tag->m_openPosition >= pos) {
            tbLog("Warning: had to remove tag to prevent crash %s\n", tag->m_openPosition);
            delete tag;
        }
    }

    results.numLines = lineCount;
    results.lineHeight = ((font ? font->GetLineHeight() : 0.0f) + in.lineSpacing) * in.scale[1];
    uint32 shown = lineCount < in.maxVisibleLines ? lineCount : in.maxVisibleLines;
    results.totalHeight = shown > 0 ? results.lineHeight * (f32)(shown - 1) : 0.0f;
}
