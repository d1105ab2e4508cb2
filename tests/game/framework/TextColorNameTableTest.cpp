#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "framework/TextTagTables.h"
#include "text/tbTextFormatter.h"

namespace TextColorNameTableTests {

namespace {

TEST(TextColorNameTable, NamesAreUniqueOpaqueAndInTableOrder) {
    std::set<std::string> names;
    for (const tbNamedColor& entry : g_textColorNames) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_EQ(entry.colour >> 24, 0xFFu) << entry.name;
    }
    // Short names resolve by the first entry they begin, so the order is part of the data.
    EXPECT_STREQ(g_textColorNames[0].name, "gk");
    EXPECT_STREQ(g_textColorNames[19].name, "red");
    EXPECT_STREQ(g_textColorNames[38].name, "p1");
    EXPECT_STREQ(g_textColorNames[51].name, "vgr");
}

TEST(TextColorNameTable, WordsHoldRedInTheLowestByte) {
    struct Case {
        const char* name;
        uint8 r, g, b;
    };
    const Case cases[] = {{"red", 0xFC, 0x38, 0x00},
                          {"blue", 0x00, 0x78, 0xFC},
                          {"white", 0xFF, 0xFF, 0xFF},
                          {"brown", 0x50, 0x30, 0x00}};
    for (const Case& c : cases) {
        const tbNamedColor* found = nullptr;
        for (const tbNamedColor& entry : g_textColorNames) {
            if (std::strcmp(entry.name, c.name) == 0) found = &entry;
        }
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->colour & 0xFFu, c.r) << c.name;
        EXPECT_EQ((found->colour >> 8) & 0xFFu, c.g) << c.name;
        EXPECT_EQ((found->colour >> 16) & 0xFFu, c.b) << c.name;
    }
}

TEST(TextTagTable, FormatterFindsTheGamesColoursAndTags) {
    tbTextFormatter::SetTagRegistry(g_textTags, kTextTagCount);
    g_namedColors = g_textColorNames;
    g_namedColorCount = kTextColorNameCount;
    uint32 colour = 0;
    ASSERT_TRUE(tbTextFormatter::FindNamedColor("p1", 2, &colour));
    EXPECT_EQ(colour, 0xFFFCC038u);
    ASSERT_TRUE(tbTextFormatter::FindNamedColor("p", 1, &colour));
    EXPECT_EQ(colour, 0xFF948800u);  // pbk, the first name that begins with "p"
    EXPECT_FALSE(tbTextFormatter::FindNamedColor("zz", 2, &colour));

    struct Case {
        const char* name;
        uint32 kind;
        int32 attributes;
    };
    const Case cases[] = {{"f", 1, 3}, {"s", 2, 2}, {"w", 3, 3}, {"a", 3, 2}, {"b", 7, 13}, {"sbr", 6, 0}};
    for (int32 i = 0; i < kTextTagCount; ++i) {
        EXPECT_STREQ(g_textTags[i].name, cases[i].name);
        tbTextTag* tag = g_textTags[i].factory->Create(nullptr, 0, 0);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->m_type, cases[i].kind) << cases[i].name;
        int32 count = 0;
        while (tag->m_attributes && tag->m_attributes[count].index != -1) ++count;
        EXPECT_EQ(count, cases[i].attributes) << cases[i].name;
        delete tag;
    }
    g_namedColors = nullptr;
    g_namedColorCount = 0;
    tbTextFormatter::SetTagRegistry(nullptr, 0);
}

}  // namespace

}  // namespace TextColorNameTableTests
