#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/tbUtf8.h"
#include "tbFontBuilder.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "text/tbTextFormatResults.h"
#include "text/tbTextFormatter.h"
#include "text/tbTextTag.h"

namespace tbTextFormatterTests {

namespace {

// A tag that records what the formatter tells it.
struct RecordingTag : tbTextTag {
    static int s_created;
    std::vector<std::pair<int32, std::string>> attributes;
    bool begun = false, parsed = false;
    RecordingTag() : tbTextTag(kType_Generic) {
        static const tbTextTagAttribute kTable[] = {{"color", 0}, {"c", 0}, {"cn", 1}, {"", -1}};
        m_attributes = kTable;
        ++s_created;
    }
    void SetAttribute(int32 index, const char* value, int32 length) override {
        attributes.emplace_back(index, std::string(value, (size_t)length));
    }
    void Begin(tbRenderObjectFont*) override { begun = true; }
    void OnParsed() override { parsed = true; }
};
int RecordingTag::s_created = 0;

struct BreakTag : tbTextTag {
    BreakTag() : tbTextTag(kType_Break) {}
};

tbTextTagFactoryOf<RecordingTag> s_recordingFactory;
tbTextTagFactoryOf<BreakTag> s_breakFactory;
const tbTextTagRegistryEntry kRegistry[] = {{&s_recordingFactory, "f"}, {&s_breakFactory, "sbr"}};

class tbTextFormatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir((m_folder.Path() + "/fonts").c_str(), 0755);
        tbFontBuilder::Options o;
        o.name = "fixed8";
        o.ranges = {{0x20, 0x7E}, {0x3000, 0x30FF}};
        o.xAdvance = 8;  // every glyph 0.8 units
        o.lineHeight = 10;
        o.kernings = {{'A', 'V', -2}};
        std::string error;
        ASSERT_TRUE(tbFontBuilder::Write(m_folder.Path() + "/fonts", o, &error)) << error;
        m_font = tbFont::Get("fonts/fixed8.fnt");
        tbTextFormatter::SetTagRegistry(kRegistry, 2);
        RecordingTag::s_created = 0;
    }
    void TearDown() override {
        tbTextFormatter::SetTagRegistry(nullptr, 0);
        tbFont::FreeAll();
    }

    // Lays text out and gives each line's text.
    std::vector<std::string> Layout(const std::string& text, f32 maxWidth, int32 language = 0) {
        m_text = text;
        m_results.Clear();
        tbTextFormatInput in;
        in.results = &m_results;
        in.text = m_text.c_str();
        in.font = m_font;
        in.maxWidth = maxWidth;
        in.lines = m_lines;
        in.language = language;
        in.breakAtTags = true;
        tbTextFormatter::Format(in);
        std::vector<std::string> out;
        for (uint32 i = 0; i < m_results.numLines; ++i) {
            const char* p = m_lines[i].start;
            for (int32 n = 0; n < m_lines[i].count; ++n) tbUtf8::Decode(p);
            out.emplace_back(m_lines[i].start, (size_t)(p - m_lines[i].start));
        }
        return out;
    }
    tbTextTag* OpenTag(int index) {
        tbListNode* n = m_results.openTags.GetHead();
        for (int i = 0; i < index && n; ++i) n = n->GetNext();
        return n ? n->Get<tbTextTag>() : nullptr;
    }

    tbTempFolder m_folder;
    tbFont* m_font = nullptr;
    std::string m_text;
    tbTextFormatResults m_results;
    tbTextLine m_lines[tbTextFormatter::kMaxLines];
};

typedef std::vector<std::string> Lines;

TEST_F(tbTextFormatterTest, LineBreakExamples) {
    struct Case {
        const char* text;
        f32 width;
        int32 language;
        Lines lines;
    };
    const Case cases[] = {
        {"hello world", 3.0f, 0, {"hel", "lo", "wor", "ld"}},
        {"one two", 5.0f, 0, {"one", "two"}},
        {"Donaudampfschiff", 5.0f, 3, {"Donaud", "ampfsc", "hiff"}},  // no blank, no hyphen
        {"well-known fact", 5.0f, 0, {"well-", "known", "fact"}},
        {"a\nb\r\nc", 10.0f, 0, {"a", "b", "c"}},
        {"a\n b\n\nc", 10.0f, 0, {"a", " b", "", "c"}},  // a blank after a newline stays
        {"", 10.0f, 0, {}},
        // Japanese: no line starts with a closing bracket or ends with an opening one.
        {u8"あいう」え", 3.0f, 5, {u8"あい", u8"う」え"}},
        {u8"あい「う", 3.0f, 5, {u8"あい", u8"「う"}},
        {u8"あいうえお", 3.0f, 5, {u8"あいう", u8"えお"}},
        // A soft break fixes the break in Japanese only.
        {u8"あ<sbr>いうえ", 3.0f, 5, {u8"あ<sbr>", u8"いうえ"}},
        {u8"あ<sbr>いうえ", 3.0f, 0, {u8"あ<sbr>いう", u8"え"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.lines, Layout(c.text, c.width, c.language)) << c.text;
    }

    Layout("hello world", 3.0f);
    EXPECT_FLOAT_EQ(2.4f, m_lines[0].width);
    EXPECT_FLOAT_EQ(1.6f, m_lines[1].width);  // the blank it broke at is not counted
    EXPECT_EQ(11u, m_results.numChars);
}

TEST_F(tbTextFormatterTest, LineLimitsAndHeights) {
    std::string seventy;
    for (int i = 0; i < 70; ++i) seventy += "ab\n";
    EXPECT_EQ(64u, Layout(seventy, 10.0f).size());

    // Narrower than the first glyph: every line ends before it.
    const Lines narrow = Layout("abc", 0.5f);
    EXPECT_EQ(Lines(64, ""), narrow);

    EXPECT_EQ(0u, Layout("", 10.0f).size());
    EXPECT_FLOAT_EQ(0.0f, m_results.totalHeight);

    m_text = "a\nb\nc";
    tbTextFormatInput in;
    in.results = &m_results;
    in.text = m_text.c_str();
    in.font = m_font;
    in.scale[1] = 2.0f;
    in.lineSpacing = 0.2f;
    in.maxVisibleLines = 2;
    m_results.Clear();
    tbTextFormatter::Format(in);
    EXPECT_EQ(3u, m_results.numLines);
    EXPECT_FLOAT_EQ(2.4f, m_results.lineHeight);   // (1.0 + 0.2) x 2
    EXPECT_FLOAT_EQ(2.4f, m_results.totalHeight);  // two shown lines

    // Kerning narrows the pair.
    Layout("AV", 10.0f);
    EXPECT_FLOAT_EQ(1.4f, m_lines[0].width);
}

TEST_F(tbTextFormatterTest, TagsAreParsedOnceWithTheirAttributes) {
    EXPECT_EQ(Lines{"<f c=FF0000 cn=re bogus=1 x>ab</f>"}, Layout("<f c=FF0000 cn=re bogus=1 x>ab</f>", 10.0f));
    EXPECT_FLOAT_EQ(1.6f, m_lines[0].width);  // tag text takes no room
    ASSERT_EQ(1, m_results.openTags.GetSize());
    RecordingTag* tag = static_cast<RecordingTag*>(OpenTag(0));
    const std::vector<std::pair<int32, std::string>> expected = {{0, "FF0000"}, {1, "re"}};
    EXPECT_EQ(expected, tag->attributes);
    EXPECT_TRUE(tag->begun && tag->parsed);
    EXPECT_EQ(28, tag->m_openLength);
    EXPECT_EQ(4, tag->m_closeLength);
    EXPECT_EQ(m_text.c_str() + 30, tag->m_closePosition);
    EXPECT_EQ(1, m_results.closedTags.GetSize());

    // Going back to a break point finds the parsed tag again instead of making another.
    RecordingTag::s_created = 0;
    EXPECT_EQ((Lines{"ab", "<f>cd</f>"}), Layout("ab <f>cd</f>", 3.0f));
    EXPECT_EQ(1, RecordingTag::s_created);
}

TEST_F(tbTextFormatterTest, ClosingTagsCloseTheEarliestOpenTagOfTheirKind) {
    Layout("<f c=FF0000>A<f c=00FF00>B</f>C</f>D", 20.0f);
    ASSERT_EQ(2, m_results.openTags.GetSize());
    const size_t first = m_text.find("</f>"), second = m_text.find("</f>", first + 1);
    EXPECT_EQ(m_text.c_str() + first, OpenTag(0)->m_closePosition);   // the red tag
    EXPECT_EQ(m_text.c_str() + second, OpenTag(1)->m_closePosition);  // the green tag
    EXPECT_EQ(OpenTag(0), m_results.closedTags.GetHead()->Get<tbTextTag>());
}

TEST_F(tbTextFormatterTest, StrayBracketsAreText) {
    tbLogCapture log;
    const char* const texts[] = {"a<zz>b", "a</f>b", "Bob<", "Bob<f", "x<f c=12", "a</f", "<>"};
    for (const char* text : texts) {
        const Lines lines = Layout(text, 20.0f);
        ASSERT_EQ(1u, lines.size()) << text;
        EXPECT_EQ(text, lines[0]);
        EXPECT_FLOAT_EQ(0.8f * (f32)strlen(text), m_lines[0].width) << text;
        EXPECT_EQ(0, m_results.openTags.GetSize()) << text;
    }
    EXPECT_TRUE(log.Contains("Tag needs closing bracket: <f c=12"));
}

TEST_F(tbTextFormatterTest, TagsBeyondTheLaidOutTextAreRemoved) {
    tbLogCapture log;
    std::string text;
    for (int i = 0; i < 63; ++i) text += "a\n";
    text += "ab <f>cd</f>";  // the 64th line ends before the tag
    EXPECT_EQ(64u, Layout(text, 3.0f).size());
    EXPECT_EQ(0, m_results.openTags.GetSize());
    EXPECT_EQ(0, m_results.closedTags.GetSize());
    EXPECT_TRUE(log.Contains("Warning: had to remove tag to prevent crash <f>cd</f>"));
}

// Upper-case look-ups, repeated kerning pairs, a character budget and the consumed count,
// on runs of one-byte characters and across multi-byte ones.
TEST_F(tbTextFormatterTest, UpperCaseKerningAndBudget) {
    const struct Case {
        const char* text;
        f32 width;
        bool upperCase;
        int32 remaining;
        Lines lines;
        f32 firstWidth;
        uint32 numChars;
    } cases[] = {
        {"avavav", 10.0f, false, -1, {"avavav"}, 4.8f, 6},
        {"avavav", 10.0f, true, -1, {"avavav"}, 4.2f, 6},  // read as "AVAVAV": three kerned pairs
        {"xAVxAV", 10.0f, false, -1, {"xAVxAV"}, 4.4f, 6},
        {"hello world", 10.0f, false, 7, {"hello w"}, 5.6f, 7},
        {"ab cd\r\nef", 1.7f, false, -1, {"ab", "cd", "ef"}, 1.6f, 9},
        {u8"\u00e4b c\u3042d", 1.7f, false, -1, {u8"\u00e4b", u8"c\u3042", "d"}, 1.6f, 6},
    };
    for (const Case& c : cases) {
        m_text = c.text;
        m_results.Clear();
        tbTextFormatInput in;
        in.results = &m_results;
        in.text = m_text.c_str();
        in.remaining = c.remaining;
        in.font = m_font;
        in.maxWidth = c.width;
        in.lines = m_lines;
        in.upperCase = c.upperCase;
        tbTextFormatter::Format(in);
        Lines lines;
        for (uint32 i = 0; i < m_results.numLines; ++i) {
            const char* p = m_lines[i].start;
            for (int32 n = 0; n < m_lines[i].count; ++n) tbUtf8::Decode(p);
            lines.emplace_back(m_lines[i].start, (size_t)(p - m_lines[i].start));
        }
        EXPECT_EQ(c.lines, lines) << c.text;
        EXPECT_FLOAT_EQ(c.firstWidth, m_lines[0].width) << c.text;
        EXPECT_EQ(c.numChars, m_results.numChars) << c.text;
    }
}

// A font whose pairs start with more characters than a layout keeps kerning rows for, with a
// pair declared twice: every line's width is its advances and the font's own pairs, whether a
// run or the character-by-character step measured it.
TEST_F(tbTextFormatterTest, ManyKerningCharactersMeasureAsTheFontsPairs) {
    tbFontBuilder::Options o;
    o.name = "kerned20";
    o.ranges = {{0x20, 0x7E}};
    o.xAdvance = 8;
    for (int32 i = 0; i < 20; ++i) {
        o.kernings.push_back({uint32('a' + i), uint32('a' + i + 1), -(i % 3 + 1)});
        if (i == 0) o.kernings.push_back({'a', 'b', -5});  // declared again: the first counts
        if (i == 4) o.kernings.push_back({'e', 'F', -2});
    }
    for (int32 i = 0; i < 10; ++i) o.kernings.push_back({uint32('A' + i), uint32('A' + i + 1), -1});
    std::string error;
    ASSERT_TRUE(tbFontBuilder::Write(m_folder.Path() + "/fonts", o, &error)) << error;
    const tbFont* font = tbFont::Get("fonts/kerned20.fnt");
    ASSERT_GT(font->GetKerningCount(), 30);
    const char* const texts[] = {"abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz", "AbCdEfGhIjKlMnOpQrStU",
                                 "eFeF tstsrqrq hghg"};
    for (const char* text : texts) {
        for (const bool upper : {false, true}) {
            for (const f32 scale : {1.0f, 1.5f}) {
                m_results.Clear();
                tbTextFormatInput in;
                in.results = &m_results;
                in.text = text;
                in.font = font;
                in.maxWidth = 1000.0f;
                in.lines = m_lines;
                in.upperCase = upper;
                in.scale[0] = scale;
                tbTextFormatter::Format(in);
                ASSERT_EQ(m_results.numLines, 1u) << text;
                f32 width = 0.0f;
                uint32 previous = 0;
                for (const char* c = text; *c; ++c) {
                    const uint32 code = upper && *c >= 'a' && *c <= 'z' ? uint32(*c - 0x20) : uint32(uint8(*c));
                    width += f32(font->FindGlyph(code)->xAdvance) * 0.1f * scale;
                    width += font->GetKerning(previous, code) * scale;
                    previous = code;
                }
                EXPECT_FLOAT_EQ(m_lines[0].width, width) << text << (upper ? " upper" : "") << " x" << scale;
            }
        }
    }
}

TEST(tbTextFormatterBreakTest, CanBreakBefore) {
    struct Case {
        uint32 previous, current;
        int32 language;
        bool expected;
    };
    const Case cases[] = {
        {'a', ' ', 0, true},        {0x201C, ' ', 0, false},  // no break after an opening quote
        {'a', 0x3000, 5, true},     {'a', 'b', 0, false},       {'-', 'b', 0, true},        {'-', '.', 0, false},
        {0x3042, 0x3044, 5, true},  {0x3042, 0x300D, 5, false}, {0x300C, 0x3042, 5, false}, {'a', 'b', 5, false},
        {'-', 'b', 9, true},        {0x3042, 0x3044, 0, false}, {0x3042, 0x3044, 6, false}, {0x3001, 0x3044, 6, true},
        {0x3002, 0x3063, 6, false}, {0x4E00, 0x4E01, 10, true}, {0x4E00, 0x4E01, 11, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, tbTextFormatter::CanBreakBefore(c.previous, c.current, c.language))
            << std::hex << c.previous << " " << c.current << " language " << std::dec << c.language;
    }
}

}  // namespace

}  // namespace tbTextFormatterTests
