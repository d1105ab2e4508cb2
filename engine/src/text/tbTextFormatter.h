#pragma once

#include <cfloat>

#include "core/tbTypes.h"

class tbFont;
class tbList;
class tbRenderObjectFont;
class tbRenderPass;
class tbTextFormatResults;
class tbTextTag;
struct tbTextTagRegistryEntry;

/// One laid-out line.
struct tbTextLine {
    const char* start = nullptr;
    f32 width = 0.0f;  ///< world units
    int32 count = 0;   ///< characters consumed, tag text included, the newline not
};

/// What one layout needs; the font render object fills it.
struct tbTextFormatInput {
    tbTextFormatResults* results = nullptr;
    tbRenderPass* tagOwner = nullptr;  ///< handed to every tag factory
    const char* text = nullptr;
    int32 remaining = -1;  ///< characters that may be read; -1 unlimited
    const tbFont* font = nullptr;
    f32 maxWidth = FLT_MAX;
    tbTextLine* lines = nullptr;               ///< optional, kMaxLines entries
    tbRenderObjectFont* tagContext = nullptr;  ///< handed to every tag's Begin
    uint32 maxVisibleLines = 0xFFFFFFFFu;
    f32 scale[3] = {1.0f, 1.0f, 1.0f};
    f32 lineSpacing = 0.0f;
    int32 language = 0;
    bool breakAtTags = false;
    bool upperCase = false;
};

/// A name for a colour that tags and menu layouts can use.
struct tbNamedColor {
    const char* name;
    uint32 colour;
};

/// The game's named-colour table (set at boot).
extern const tbNamedColor* g_namedColors;
extern int32 g_namedColorCount;

/// Lays UTF-8 text out in lines for one font: advances and kerning, line breaks at a width
/// with each language's rules, explicit line ends, and inline tags.
class tbTextFormatter {
public:
    static constexpr int32 kMaxLines = 64;
    static constexpr int32 kMaxTagName = 16;

    /// Lays input.text out into input.results (required) and, when given, input.lines; the tags
    /// met are made from the registry and owned by the results.
    static void Format(tbTextFormatInput& input);
    /// The tags every layout recognises (kept, not copied); null or 0 for none.
    static void SetTagRegistry(const tbTextTagRegistryEntry* entries, int32 count);
    /// The registry in use and, when count is given, its length.
    static const tbTextTagRegistryEntry* GetTagRegistry(int32* count);
    /// Whether a line may break between previous and current.
    static bool CanBreakBefore(uint32 previous, uint32 current, int32 language);
    /// The tag whose opening "<" (closing: whose closing tag's "<") is at position.
    static tbTextTag* FindTagByPosition(tbList& list, bool closing, const char* position);
    /// The colour whose name begins with the written name, or false.
    static bool FindNamedColor(const char* name, int32 nameLength, uint32* colour);
};
