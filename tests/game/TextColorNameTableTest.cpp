#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "TextTagTables.h"

namespace {

TEST(TextColorNameTable, NamesAreUniqueOpaqueAndInTableOrder) {
    std::set<std::string> names;
    for (const TextColorName& entry : g_textColorNames) {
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
    struct Case { const char* name; uint8 r, g, b; };
    const Case cases[] = {{"red", 0xFC, 0x38, 0x00}, {"blue", 0x00, 0x78, 0xFC}, {"white", 0xFF, 0xFF, 0xFF},
                          {"brown", 0x50, 0x30, 0x00}};
    for (const Case& c : cases) {
        const TextColorName* found = nullptr;
        for (const TextColorName& entry : g_textColorNames) {
            if (std::strcmp(entry.name, c.name) == 0) found = &entry;
        }
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->colour & 0xFFu, c.r) << c.name;
        EXPECT_EQ((found->colour >> 8) & 0xFFu, c.g) << c.name;
        EXPECT_EQ((found->colour >> 16) & 0xFFu, c.b) << c.name;
    }
}

}  // namespace
