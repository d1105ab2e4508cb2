#include "text/tbTextFormatter.h"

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

template <size_t N>
bool InList(const uint32 (&list)[N], uint32 c) {
    for (uint32 v : list) {
        if (v == c) return true;
    }
    return false;
}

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
};

// Parses the tag that starts at "<" (pos), or finds it again when an earlier pass parsed it.
// Null means the "<" is an ordinary character. A tag without its closing bracket is text too:
// a stray "<" in a typed name must never stop the game.
tbTextTag* ParseTag(tbTextFormatInput& in, const char* pos, int32 remaining, bool* closing) {
    tbTextFormatResults& results = *in.results;
    const char* after = pos + 1;
    *closing = after[0] == '/' && after[1] != 0 && (remaining < 0 || remaining > 2);
    if (tbTextTag* found = tbTextFormatter::FindTagByPosition(*closing ? results.closedTags : results.openTags,
                                                              *closing, pos)) {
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
    if (current == 0x20 || current == 0x3000) return !InList(kNoBreakAfter, previous);
    switch (language) {
        case 5:
        case 9:
        case 10:
        case 11:
            return !InList(kNoBreakBefore, current) &&
                   (previous == '-' || (current >= 0x2000 && !InList(kNoBreakAfter, previous)));
        case 6:
            return InList(kBreakAfterKana, previous) && !InList(kNoBreakBefore, current);
        default:
            return previous == '-' && !InList(kNoBreakBefore, current);
    }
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
    const bool kerning = font && font->GetDeclaredKerningCount() != 0;
    const f32 scaleX = in.scale[0];

    const char* pos = in.text ? in.text : "";
    int32 remaining = in.remaining;
    const int32 startRemaining = remaining;
    const char* const textStart = pos;
    uint32 lineCount = 0;
    bool wrapped = false;  // the line before ended without a newline

    while (lineCount < (uint32)kMaxLines && remaining != 0 && *pos) {
        tbTextLine line;
        line.start = pos;
        f32 width = 0.0f;
        int32 count = 0;
        BreakPoint breakPoint;
        uint32 previous = 0;      // the line's previous character
        uint32 previousKern = 0;  // its looked-up form, for kerning
        bool fixed = false;
        bool placed = false;
        bool newline = false;

        for (;;) {
            if (remaining == 0 || !*pos) break;
            const char* next = pos;
            const uint32 code = tbUtf8::Decode(next);
            if (next == pos) break;

            if (code == '<' && s_registryCount > 0 && *next && remaining != 1) {
                bool closing = false;
                if (tbTextTag* tag = ParseTag(in, pos, remaining, &closing)) {
                    if (!fixed && in.breakAtTags && CanBreakBefore(previous, '<', in.language)) {
                        breakPoint = BreakPoint{true, pos, remaining, width, count};
                    }
                    if (!closing) {
                        const f32 advance = tag->GetAdvance();
                        if (width + advance > in.maxWidth && breakPoint.valid) {
                            pos = breakPoint.pos;
                            remaining = breakPoint.remaining;
                            width = breakPoint.width;
                            count = breakPoint.count;
                            break;
                        }
                        width += advance;
                    }
                    const int32 length = closing ? tag->m_closeLength : tag->m_openLength;
                    const int32 skipped = SkipCodePoints(pos, length);
                    if (remaining > 0) remaining = remaining > skipped ? remaining - skipped : 0;
                    count += skipped;
                    placed = true;
                    if (tag->m_type == tbTextTag::kType_Break && (in.language == 5 || in.language == 6)) {
                        breakPoint = BreakPoint{true, pos, remaining, width, count};
                        fixed = true;
                    }
                    continue;
                }
            }

            if (code == '\r' || code == '\n') {
                pos = next;
                if (remaining > 0) --remaining;
                if (code == '\r' && *pos == '\n' && remaining != 0) {
                    ++pos;
                    if (remaining > 0) --remaining;
                }
                newline = true;
                break;
            }

            if (!fixed && CanBreakBefore(previous, code, in.language)) {
                breakPoint = BreakPoint{true, pos, remaining, width, count};
            }
            const uint32 lookup = in.upperCase ? tbUtf8::ToUpper(code) : code;
            f32 newWidth = width;
            if (const tbFontGlyph* glyph = font ? font->FindGlyph(lookup) : nullptr) {
                newWidth += (f32)glyph->xAdvance * 0.1f * scaleX;
            }
            if (kerning) newWidth += font->GetKerning(previousKern, lookup) * scaleX;
            previous = code;
            previousKern = lookup;

            if (newWidth <= in.maxWidth) {
                if (wrapped && !placed && IsSkippableBlank(code)) {
                    // A wrapped line does not start with the blank it wrapped at.
                    pos = next;
                    if (remaining > 0) --remaining;
                    line.start = pos;
                    width = 0.0f;
                    previous = previousKern = 0;
                    breakPoint.valid = false;
                    continue;
                }
                width = newWidth;
                pos = next;
                if (remaining > 0) --remaining;
                ++count;
                placed = true;
                continue;
            }
            if (breakPoint.valid) {
                pos = breakPoint.pos;
                remaining = breakPoint.remaining;
                width = breakPoint.width;
                count = breakPoint.count;
            }
            break;
        }

        line.width = width;
        line.count = count;
        if (in.lines) in.lines[lineCount] = line;
        ++lineCount;
        wrapped = !newline;
    }

    results.end = pos;
    if (startRemaining >= 0) {
        results.numChars = (uint32)(startRemaining - remaining);
    } else {
        uint32 n = 0;
        for (const char* walk = textStart; walk < pos && *walk; ++n) tbUtf8::Decode(walk);
        results.numChars = n;
    }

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
