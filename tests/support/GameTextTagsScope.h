#pragma once

#include "framework/TextTagTables.h"
#include "text/tbTextFormatter.h"

/// The game's text tags for one test, so that texts hold and measure their button glyphs; the
/// formatter has no tags again once the scope ends.
struct GameTextTagsScope {
    GameTextTagsScope() { tbTextFormatter::SetTagRegistry(g_textTags, kTextTagCount); }
    ~GameTextTagsScope() { tbTextFormatter::SetTagRegistry(nullptr, 0); }
    GameTextTagsScope(const GameTextTagsScope&) = delete;
    GameTextTagsScope& operator=(const GameTextTagsScope&) = delete;
};
