// The string-table formatter: conversions checked against the arguments, bounded output.
#include "framework/TextFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace TextFormatTests {

TEST(TextFormatTest, ConversionsMustMatchTheirArguments) {
    const struct {
        const char* format;
        std::string out;
        bool matched;
    } ints[] = {{"Player %i: hold to join as player %i", "Player 1: hold to join as player 2", true},
                {"%02d:%3i|%-3d|%x", "", false},
                {"%02d:%-3i", "01:2  ", true},  // four conversions, two arguments
                {"100%% of %i", "", false},
                {"%s joins", "%s joins", false},  // a text for an int
                {"%n%i", "%n%i", false},
                {"%*d", "%*d", false},
                {"no conversion", "no conversion", false}};
    for (const auto& c : ints) {
        char out[128];
        const bool ok = TextFormat::Format(out, sizeof(out), c.format, {1, 2});
        EXPECT_EQ(ok, c.matched) << c.format;
        if (c.matched) {
            EXPECT_EQ(std::string(out), c.out) << c.format;
        } else {
            EXPECT_EQ(std::string(out), std::string(c.format)) << "shown unformatted";
        }
    }
    char out[64];
    EXPECT_TRUE(TextFormat::Format(out, sizeof(out), "%s: %i (%.1f)", {"Feats", 3, 2.25}));
    EXPECT_STREQ(out, "Feats: 3 (2.2)");
    EXPECT_TRUE(TextFormat::Format(out, sizeof(out), "%s!", {static_cast<const char*>(nullptr)}));
    EXPECT_STREQ(out, "!");
}

TEST(TextFormatTest, OutputNeverPassesItsBuffer) {
    char out[8];
    EXPECT_TRUE(TextFormat::Format(out, sizeof(out), "%s and more", {"a long name"}));
    EXPECT_STREQ(out, "a long ");
    EXPECT_FALSE(TextFormat::Format(out, sizeof(out), "%s %s unmatched", {"x"}));
    EXPECT_STREQ(out, "%s %s u");
    EXPECT_FALSE(TextFormat::Format(out, sizeof(out), "%999999999d", {1})) << "widths past 128 are refused";
}

}  // namespace TextFormatTests
