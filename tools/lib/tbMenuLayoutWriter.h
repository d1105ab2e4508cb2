#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// Builds menu layouts (".mnb"): named pages of item records with their ids, neighbours,
/// positions (layout units, ten to a world unit), texts, anims and frames.
class tbMenuLayoutWriter {
public:
    struct Item {
        std::string name;
        std::string text;
        std::string animPath;
        std::string animName;
        std::string colorName;
        uint32 up = 0, down = 0, left = 0, right = 0;
        uint32 id = 0;
        f32 x = 0.0f, y = 0.0f, z = 0.0f;
        f32 width = 0.0f, height = 0.0f, depth = 0.0f;
        int32 frameStyle = 0;
        uint32 flags = 0;
        uint32 skip = 0;
        uint32 platform = 0;
        int32 frameTileData = 0;
        uint32 variant = 0;
        uint32 languageMask = 0;
    };
    struct Page {
        std::string name;
        std::vector<Item> items;
    };

    /// Refuses names and texts longer than their fields hold (one byte stays for the end).
    bool AddPage(const Page& page, std::string* error);
    std::vector<uint8> Build() const;

    /// Text form, one record per line: "page <name>" opens a page; "item key=value ..." adds
    /// an item to it (keys as the Item fields; values with blanks in double quotes); "#"
    /// starts a comment.
    static bool ParseText(const std::string& text, tbMenuLayoutWriter* out, std::string* error);

private:
    std::vector<Page> m_pages;
};
