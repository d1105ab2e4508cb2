#include "text/tbTextFormatResults.h"

#include "text/tbTextTag.h"

tbTextFormatResults::~tbTextFormatResults() { Clear(); }

void tbTextFormatResults::Clear() {
    tbListIterator it(openTags);
    while (tbTextTag* tag = it.NextItem<tbTextTag>()) delete tag;
    closedTags.Clear();
    numLines = 0;
    numChars = 0;
    end = nullptr;
    lineHeight = 0.0f;
    totalHeight = 0.0f;
}
