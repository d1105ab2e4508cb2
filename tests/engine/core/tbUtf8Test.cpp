#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "core/tbUtf8.h"
#include "core/tbUtf8Stream.h"

namespace tbUtf8Tests {

TEST(tbUtf8, DecodeSequences) {
    struct Case {
        const char* bytes;
        uint32 cp;
        int consumed;
    };
    const Case cases[] = {
        {"A", 0x41, 1},     {"\xC3\xA9", 0xE9, 2},  {"\xE2\x82\xAC", 0x20AC, 3}, {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\x80", 0, 1},      // a lone continuation byte
        {"\xF8\x80", 0, 1},  // no such lead byte
        {"\xC3", 0, 1},      // cut by the terminator: stops on it
        {"\xE2\x82", 0, 2}, {"\xF0\x9F\x98", 0, 3},
    };
    for (const Case& c : cases) {
        const char* cursor = c.bytes;
        EXPECT_EQ(tbUtf8::Decode(cursor), c.cp) << c.bytes;
        EXPECT_EQ(cursor - c.bytes, c.consumed) << c.bytes;
    }
}

TEST(tbUtf8, TruncatedSequenceNeverReadsPastTheTerminator) {
    // The bytes after the terminator are poisoned: a decoder that reads them would use them.
    const char bytes[] = {'\xE2', 0, '\x82', '\xAC', 0};
    const char* cursor = bytes;
    EXPECT_EQ(tbUtf8::Decode(cursor), 0u);
    EXPECT_EQ(cursor, bytes + 1);
    cursor = bytes;
    EXPECT_EQ(tbUtf8::Count(cursor, true), 0u);
    EXPECT_EQ(cursor, bytes);

    // The same holds inside a byte budget that reaches beyond the terminator.
    const char* stream = bytes;
    uint32 left = 4;
    EXPECT_EQ(tbUtf8::DecodeBounded(left, stream), 0u);
    EXPECT_EQ(stream, bytes + 1);
    EXPECT_EQ(left, 3u);
}

TEST(tbUtf8, DecodeBoundedKeepsToItsBudget) {
    const char* text =
        "\xE2\x82\xAC"
        "b";
    const char* stream = text;
    uint32 left = 4;
    EXPECT_EQ(tbUtf8::DecodeBounded(left, stream), 0x20ACu);
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(tbUtf8::DecodeBounded(left, stream), (uint32)'b');
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(tbUtf8::DecodeBounded(left, stream), 0u);
    EXPECT_EQ(stream, text + 4);

    stream = text;
    left = 2;  // the sequence needs 3
    EXPECT_EQ(tbUtf8::DecodeBounded(left, stream), 0u);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(stream, text + 2);
}

TEST(tbUtf8, CountStopsAtTheEndOrAnInvalidLead) {
    const char* text =
        "a\xC3\xA9\xE2\x82\xAC"
        "b";
    const char* cursor = text;
    EXPECT_EQ(tbUtf8::Count(cursor, false), 4u);
    EXPECT_EQ(cursor, text);
    EXPECT_EQ(tbUtf8::Count(cursor, true), 4u);
    EXPECT_EQ(cursor, text + 7);

    const char* bad =
        "ab\xFF"
        "cd";
    cursor = bad;
    EXPECT_EQ(tbUtf8::Count(cursor, true), 2u);
    EXPECT_EQ(cursor, bad + 2);
}

TEST(tbUtf8, ToUpper) {
    const std::
        map<uint32, uint32>
            cases =
                {
                    {'a', 'A'},     {'z', 'Z'},     {'A', 'A'},     {'1', '1'},
                    {0xE9, 0xC9},   {0xFE, 0xDE},   {0xFF, 0x178},  {0xD7, 0xD7},
                    {0xF7, 0xF7},  // multiplication and division signs have no case
                    {0x101, 0x100}, {0x100, 0x100}, {0x138, 0x138}, {0x149, 0x149},
                    {0x13A, 0x139}, {0x139, 0x139}, {0x148, 0x147}, {0x14B, 0x14A},
                    {0x177, 0x176}, {0x3B1, 0x391}, {0x3C9, 0x3A9}, {0x3C2, 0x3A3},  // final sigma
                    {0x430, 0x410}, {0x44F, 0x42F}, {0x451, 0x401}, {0x401, 0x401},
                    {0x40F, 0x40F},  // capitals stay
                    {0x461, 0x460}, {0x4C2, 0x4C1}, {0x4CF, 0x4C0}, {0x4D1, 0x4D0},
                    {0x561, 0x531}, {0x585, 0x555}, {0x586, 0x586}, {0x1F600, 0x1F600},
                };
    for (const auto& c : cases) EXPECT_EQ(tbUtf8::ToUpper(c.first), c.second) << std::hex << c.first;
}

namespace {
const uint32 kSubstitute[] = {'[', 'e', ']', 0};
const uint32 kEmpty[] = {0};
const uint32* ReplaceE(uint32 cp) {
    if (cp == 0xE9) return kSubstitute;
    if (cp == 'x') return kEmpty;
    return nullptr;
}
}  // namespace

TEST(tbUtf8Stream, PeekAndAdvanceAgree) {
    const char* text =
        "ab\xC3\xA9"
        "cd";
    tbUtf8Stream s(text, (uint32)std::strlen(text));
    EXPECT_EQ(s.Peek(0), (uint32)'a');
    EXPECT_EQ(s.Peek(3), (uint32)'c');
    std::vector<uint32> got;
    std::vector<long> positions;
    for (;;) {
        s.Advance();
        if (!s.GetCurrent()) break;
        got.push_back(s.GetCurrent());
        positions.push_back(s.GetCurrentPosition() - text);
        if (got.size() == 2) {
            EXPECT_EQ(s.GetPrevious(), (uint32)'a');
            EXPECT_EQ(s.Peek(0), 0xE9u);
        }
    }
    EXPECT_EQ(got, (std::vector<uint32>{'a', 'b', 0xE9, 'c', 'd'}));
    EXPECT_EQ(positions, (std::vector<long>{0, 1, 2, 4, 5}));
    EXPECT_EQ(s.Peek(1), 0u);
}

TEST(tbUtf8Stream, SubstitutionAndLimits) {
    const char* text =
        "a\xC3\xA9x"
        "b";
    tbUtf8Stream s(text, (uint32)std::strlen(text), tbUtf8Stream::kUnlimited, ReplaceE);
    EXPECT_EQ(s.Peek(2), (uint32)'e');
    std::vector<uint32> got;
    for (s.Advance(); s.GetCurrent(); s.Advance()) got.push_back(s.GetCurrent());
    EXPECT_EQ(got, (std::vector<uint32>{'a', '[', 'e', ']', 'x', 'b'}));

    tbUtf8Stream limited(text, (uint32)std::strlen(text), 2);
    got.clear();
    for (limited.Advance(); limited.GetCurrent(); limited.Advance()) got.push_back(limited.GetCurrent());
    EXPECT_EQ(got, (std::vector<uint32>{'a', 0xE9}));

    tbUtf8Stream bytes(text, 2);  // the budget cuts the second code point
    bytes.Advance();
    EXPECT_EQ(bytes.GetCurrent(), (uint32)'a');
    bytes.Advance();
    EXPECT_EQ(bytes.GetCurrent(), 0u);
}

}  // namespace tbUtf8Tests
