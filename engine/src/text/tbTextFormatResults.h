#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

/// What a layout produced: the line count and heights, and the tags it parsed. It owns the
/// tags and deletes them with itself.
class tbTextFormatResults {
public:
    tbTextFormatResults() = default;
    ~tbTextFormatResults();
    tbTextFormatResults(const tbTextFormatResults&) = delete;
    tbTextFormatResults& operator=(const tbTextFormatResults&) = delete;

    /// Deletes the tags and clears every field.
    void Clear();

    uint32 numLines = 0;
    uint32 numChars = 0;  ///< characters consumed, newlines and skipped blanks included
    const char* end = nullptr;
    tbList openTags;    ///< every opening tag, in parse order
    tbList closedTags;  ///< tags whose closing tag was met, in that order
    f32 lineHeight = 0.0f;
    f32 reserved[2] = {0.0f, 0.0f};
    f32 totalHeight = 0.0f;  ///< line height x (shown lines - 1)
};
