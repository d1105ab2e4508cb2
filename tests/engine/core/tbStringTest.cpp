#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/tbNumberText.h"
#include "core/tbString.h"

namespace tbStringTests {

TEST(tbString, Comparisons) {
    EXPECT_EQ(tbString::Length("abc"), 3u);
    EXPECT_TRUE(tbString::Equals("abc", "abc"));
    EXPECT_FALSE(tbString::Equals("abc", "abC"));
    EXPECT_TRUE(tbString::EqualsNoCase("Hello World", "hELLO wORLD"));
    EXPECT_FALSE(tbString::EqualsNoCase("\xC9", "\xE9"));  // only A-Z fold
    EXPECT_FALSE(tbString::EqualsNoCase("abc", "abcd"));
    EXPECT_TRUE(tbString::BeginsWith("levels/one", "levels/"));
    EXPECT_FALSE(tbString::BeginsWith("lev", "levels/"));
    EXPECT_TRUE(tbString::BeginsWithNoCase("LEVELS/one", "levels/"));

    // EqualsN compares exactly count bytes, past a terminator too.
    const char a[6] = {'a', 'b', 0, 'x', 'y', 0};
    const char b[6] = {'a', 'b', 0, 'x', 'z', 0};
    EXPECT_TRUE(tbString::EqualsN(a, b, 4));
    EXPECT_FALSE(tbString::EqualsN(a, b, 5));

    EXPECT_TRUE(tbString::Contains("checkpoint", "kpo"));
    EXPECT_FALSE(tbString::Contains("checkpoint", "KPO"));
    EXPECT_TRUE(tbString::ContainsNoCase("checkpoint", "KPO"));
    EXPECT_TRUE(tbString::Contains("x", ""));
    EXPECT_FALSE(tbString::Contains("", ""));
    EXPECT_FALSE(tbString::ContainsNoCase("", ""));
}

TEST(tbStringDeathTest, NullArgumentsAssertWithTheirExpression) {
    EXPECT_EXIT(tbString::Length(nullptr), ::testing::ExitedWithCode(255), "str != nullptr");
    EXPECT_EXIT(tbString::Equals("a", nullptr), ::testing::ExitedWithCode(255), "b != nullptr");
    EXPECT_EXIT(tbString::Contains(nullptr, "a"), ::testing::ExitedWithCode(255), "string != nullptr");
    char text[16] = "aXXb";
    EXPECT_EXIT(tbString::ReplaceShrink(text, "X", "YY"), ::testing::ExitedWithCode(255), "repLen <= findLen");
    EXPECT_EXIT(tbString::ReplaceGrow(text, "XX", "Y"), ::testing::ExitedWithCode(255), "repLen > findLen");
    static char longText[2100];
    std::memset(longText, 'a', 2050);
    longText[0] = ':';
    EXPECT_EXIT(tbString::ReplaceGrow(longText, ":", " -"), ::testing::ExitedWithCode(255),
                "strlen\\(base\\) < sizeof\\(strCopy\\)");
}

TEST(tbString, Replace) {
    struct Case {
        const char* text;
        const char* find;
        const char* replace;
        bool grow;
        const char* result;
        bool replaced;
    };
    const Case cases[] = {
        {"aXXb", "XX", "Y", false, "aYb", true}, {"XXXXX", "XX", "", false, "X", true},  // left to right, no overlap
        {"abc", "XX", "Y", false, "abc", false}, {"", "XX", "Y", false, "", false},
        {"a:b", ":", " -", true, "a -b", true},  {"Save:Data:", ":", " -", true, "Save -Data -", true},
        {"abc", ":", " -", true, "abc", false},
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::strcpy(buffer, c.text);
        const bool replaced = c.grow ? tbString::ReplaceGrow(buffer, c.find, c.replace)
                                     : tbString::ReplaceShrink(buffer, c.find, c.replace);
        EXPECT_EQ(replaced, c.replaced) << c.text;
        EXPECT_STREQ(buffer, c.result) << c.text;
    }

    // Growth stops short of 2,047 characters; later occurrences stay as they were.
    static char big[4096];
    std::memset(big, 'a', 2040);
    std::memcpy(big + 2030, "::::::::", 8);
    big[2040] = 0;
    EXPECT_TRUE(tbString::ReplaceGrow(big, ":", " -"));
    EXPECT_EQ(std::strlen(big), 2046u);
    EXPECT_EQ(std::string(big + 2030, 16), " - - - - - -::aa");

    std::memset(big, 'a', 2046);
    big[0] = ':';
    big[2046] = 0;
    EXPECT_FALSE(tbString::ReplaceGrow(big, "a", "bb"));  // no room left: nothing replaced
    EXPECT_EQ(std::strlen(big), 2046u);
    EXPECT_EQ(big[0], ':');
}

TEST(tbNumberText, FormatArray) {
    char buffer[kFormatArrayBufferSize];
    const f32 floats[] = {1.0f, -2.0f};
    EXPECT_STREQ(tbFormatArray(kArrayKind_Float, buffer, floats, 2), "X3F800000 XC0000000");
    const uint32 uints[] = {0, 4294967295u};
    EXPECT_STREQ(tbFormatArray(kArrayKind_UInt, buffer, uints, 2), "0 4294967295");
    const uint64 u64s[] = {18446744073709551615ull};
    EXPECT_STREQ(tbFormatArray(kArrayKind_U64, buffer, u64s, 1), "18446744073709551615");
    const int32 ints[] = {-7, 12, 0};
    EXPECT_STREQ(tbFormatArray(kArrayKind_Int, buffer, ints, 3), "-7 12 0");
    EXPECT_STREQ(tbFormatArray(kArrayKind_Int, buffer, ints, 0), "");

    // 300 floats (2,999 characters) outgrow the caller's buffer and move to the heap.
    f32 many[300];
    for (f32& f : many) f = 1.0f;
    char* text = tbFormatArray(kArrayKind_Float, buffer, many, 300);
    EXPECT_NE(text, buffer);
    EXPECT_EQ(std::strlen(text), 300u * 10u - 1u);
    EXPECT_EQ(std::string(text + 2990), "X3F800000");
    tbFreeFormatArray(text, buffer);
}

TEST(tbNumberTextDeathTest, UnknownKindAsserts) {
    char buffer[kFormatArrayBufferSize];
    const int32 v = 1;
    EXPECT_EXIT(tbFormatArray(2, buffer, &v, 1), ::testing::ExitedWithCode(255), "Not supported");
}

TEST(tbNumberText, ParseFloatAndDouble) {
    struct Case {
        const char* text;
        bool ok;
        f32 value;
    };
    const Case cases[] = {
        {"X3F800000", true, 1.0f}, {"1.5", true, 1.5f},         {"-0.25", true, -0.25f},    {"X3F8", true, 1.424e-42f},
        {"X", false, 9.0f},        {"X3F8000001", false, 9.0f}, {"X3G800000", false, 9.0f}, {"1.5x", false, 9.0f},
        {"", false, 9.0f},         {"1e999", false, 9.0f},
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        const f32 v = tbParseFloat(c.text, ok, 9.0f);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
    bool ok = true;
    EXPECT_EQ(tbParseFloat(nullptr, ok, 3.0f), 3.0f);
    EXPECT_FALSE(ok);

    EXPECT_EQ(tbParseDouble(0.0, "X3FF0000000000000", ok), 1.0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(tbParseDouble(0.0, "0.1", ok), 0.1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(tbParseDouble(4.0, "X3FF00000000000000", ok), 4.0);  // 17 digits
    EXPECT_FALSE(ok);
    EXPECT_EQ(tbParseDouble(4.0, "2.5 ", ok), 4.0);
    EXPECT_FALSE(ok);

    EXPECT_TRUE(tbIsTrue("true"));
    EXPECT_TRUE(tbIsTrue("TrUe"));
    EXPECT_FALSE(tbIsTrue("1"));
    EXPECT_FALSE(tbIsTrue("yes"));
    EXPECT_FALSE(tbIsTrue(nullptr));
}

}  // namespace tbStringTests
