#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tbFontBuilder.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"

namespace tbFontTests {

namespace {

// A blank page of the given size, as the descriptor's page file.
void WritePage(const tbTempFolder& folder, const std::string& name, int32 w, int32 h) {
    folder.WriteFile(name, tbFontBuilder::EncodePng(w, h, std::vector<uint32>((size_t)w * (size_t)h, 0)));
}

class tbFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        tbFont::ClearAlternatives();
        mkdir((m_folder.Path() + "/fonts").c_str(), 0755);
        WritePage(m_folder, "fonts/page.png", 128, 128);
    }
    void TearDown() override {
        tbFont::FreeAll();
        tbFont::ClearAlternatives();
    }
    // A descriptor with one 128 x 128 page and the given glyph and kerning lines.
    void WriteFont(const std::string& path, const std::string& body, const std::string& eol = "\r\n") {
        std::string text = "info face=\"t\" size=8 padding=1,2,3,4 spacing=1,1" + eol;
        text += "common lineHeight=10 base=8 scaleW=128 scaleH=128 pages=1 packed=0" + eol;
        text += "page id=0 file=\"page.png\"" + eol;
        text += body;
        m_folder.WriteFile(path, text);
    }
    static std::string Char(int id, int x, int adv, int page = 0) {
        return "char id=" + std::to_string(id) + " x=" + std::to_string(x) +
               " y=0 width=8 height=8 xoffset=1 yoffset=2 xadvance=" + std::to_string(adv) +
               " page=" + std::to_string(page) + " chnl=15\r\n";
    }

    tbTempFolder m_folder;
};

TEST_F(tbFontTest, CacheIsKeyedByExactPath) {
    WriteFont("fonts/a.fnt", "chars count=1\r\n" + Char(65, 0, 8));
    WriteFont("fonts/A.fnt", "chars count=1\r\n" + Char(65, 0, 8));
    tbFont* a = tbFont::Get("fonts/a.fnt");
    EXPECT_EQ(a, tbFont::Get("fonts/a.fnt"));
    tbFont* upper = tbFont::Get("fonts/A.fnt");
    EXPECT_NE(a, upper);
    EXPECT_STREQ("fonts/A.fnt", upper->GetPath());
}

TEST_F(tbFontTest, DescriptorValuesAndGlyphQuad) {
    WriteFont("fonts/q.fnt", "chars count=2\r\n" + Char(65, 16, 8) + Char(63, 32, 6));
    const tbFont* font = tbFont::Get("fonts/q.fnt");
    EXPECT_FLOAT_EQ(1.0f, font->GetLineHeight());
    EXPECT_FLOAT_EQ(0.8f, font->GetBase());
    EXPECT_FLOAT_EQ(128.0f, font->GetScaleWidth());
    const f32 padding[4] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(padding[i], font->GetPadding()[i]);
    ASSERT_EQ(2, font->GetGlyphCount());
    EXPECT_EQ(128, font->GetPageWidth(0));

    const tbFontGlyph* a = font->FindGlyph('A');
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(8, a->xAdvance);
    const f32* v = font->GetVertexData() + a->quadIndex * 4 * tbFont::kFloatsPerVertex;
    const f32 expected[4][5] = {
        {0.1f, -0.2f, 0, 0.125f, 0},
        {0.9f, -0.2f, 0, 0.1875f, 0},
        {0.1f, -1.0f, 0, 0.125f, 0.0625f},
        {0.9f, -1.0f, 0, 0.1875f, 0.0625f},
    };
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(expected[i][k], v[i * 5 + k], 1e-6f) << "vertex " << i << " field " << k;

    // A character the font lacks is the "?" glyph; without "?" it has none.
    EXPECT_EQ('?', font->FindGlyph('Z')->code);
    WriteFont("fonts/noq.fnt", "chars count=1\r\n" + Char(65, 16, 8));
    EXPECT_EQ(nullptr, tbFont::Get("fonts/noq.fnt")->FindGlyph('Z'));
}

TEST_F(tbFontTest, KerningRuns) {
    WriteFont("fonts/k.fnt", "chars count=3\r\n" + Char(65, 0, 8) + Char(86, 8, 8) + Char(66, 16, 8) +
                                 "kernings count=3\r\n"
                                 "kerning first=65 second=86 amount=-2\r\n"
                                 "kerning first=65 second=87 amount=-1\r\n"
                                 "kerning first=66 second=65 amount=1000\r\n");
    const tbFont* font = tbFont::Get("fonts/k.fnt");
    EXPECT_EQ(3, font->GetDeclaredKerningCount());
    EXPECT_FLOAT_EQ(-0.2f, font->GetKerning('A', 'V'));
    EXPECT_FLOAT_EQ(-0.1f, font->GetKerning('A', 'W'));
    EXPECT_FLOAT_EQ(0.0f, font->GetKerning('A', 'X'));
    EXPECT_FLOAT_EQ(0.0f, font->GetKerning('V', 'A'));  // V starts no run
    EXPECT_FLOAT_EQ(0.0f, font->GetKerning('B', 'A'));  // an amount of 1000 ends the run
}

TEST_F(tbFontTest, ChineseFontsGainOnePixelOfAdvance) {
    WriteFont("fonts/chineset.fnt", "chars count=1\r\n" + Char(65, 0, 8));
    WriteFont("fonts/chineses.fnt", "chars count=1\r\n" + Char(65, 0, 8));
    WriteFont("fonts/other.fnt", "chars count=1\r\n" + Char(65, 0, 8));
    EXPECT_EQ(9, tbFont::Get("fonts/chineset.fnt")->FindGlyph('A')->xAdvance);
    EXPECT_EQ(9, tbFont::Get("fonts/chineses.fnt")->FindGlyph('A')->xAdvance);
    EXPECT_EQ(8, tbFont::Get("fonts/other.fnt")->FindGlyph('A')->xAdvance);
}

TEST_F(tbFontTest, MalformedDescriptorsAreReadSafely) {
    tbLogCapture log;
    // LF-only lines keep the whole page file name; a very long line is read whole.
    std::string longLine = "info face=\"" + std::string(2000, 'x') + "\" padding=0,0,0,0\n";
    m_folder.WriteFile("fonts/lf.fnt",
                       longLine +
                           "common lineHeight=8 base=7 scaleW=64 scaleH=64 pages=1\n"
                           "page id=0 file=\"page.png\"\n"
                           "chars count=1\n"
                           "char id=65 x=16 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0");
    const tbFont* lf = tbFont::Get("fonts/lf.fnt");
    ASSERT_EQ(1, lf->GetGlyphCount());
    EXPECT_EQ(128, lf->GetPageWidth(0));
    EXPECT_FLOAT_EQ(0.125f, lf->GetVertexData()[3]);

    // Bad page ids, page indices beyond the pages, glyphs beyond the declared count and code
    // points that do not fit 16 bits are refused without harm.
    WriteFont("fonts/bad.fnt",
              "page id=5 file=\"page.png\"\r\npage id=-1 file=\"page.png\"\r\n"
              "chars count=2\r\n" +
                  Char(70000, 0, 8) + Char(66, 0, 8, 7) + Char(67, 8, 8) + Char(68, 16, 8) +
                  "kernings count=1\r\nkerning first=66 second=67 amount=3\r\n"
                  "kerning first=67 second=68 amount=3\r\n");
    const tbFont* bad = tbFont::Get("fonts/bad.fnt");
    EXPECT_EQ(1, bad->GetPageCount());
    EXPECT_EQ(2, bad->GetGlyphCount());
    EXPECT_EQ(nullptr, bad->FindGlyph(70000 & 0xFFFF));
    const tbFontGlyph* b = bad->FindGlyph('B');
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(-1, b->page);
    EXPECT_EQ(nullptr, bad->FindGlyph('D'));
    EXPECT_EQ(1, bad->GetKerningCount());
    EXPECT_FLOAT_EQ(0.3f, bad->GetKerning('B', 'C'));
    EXPECT_TRUE(log.Contains("names page 5 of 1"));

    // Absurd counts do not allocate without bound.
    WriteFont("fonts/huge.fnt", "chars count=2000000000\r\nkernings count=2000000000\r\n" + Char(65, 0, 8));
    EXPECT_EQ(1, tbFont::Get("fonts/huge.fnt")->GetGlyphCount());

    // A missing descriptor or page gives an empty font and a log line, never a crash.
    const tbFont* missing = tbFont::Get("fonts/none.fnt");
    EXPECT_EQ(0, missing->GetGlyphCount());
    EXPECT_EQ(nullptr, missing->FindGlyph('A'));
    EXPECT_TRUE(log.Contains("\"fonts/none.fnt\" is not a usable font: the descriptor is missing")) << log.Text();
    m_folder.WriteFile("fonts/nopage.fnt",
                       "common lineHeight=8 pages=1\r\npage id=0 file=\"gone.png\"\r\n"
                       "chars count=1\r\n" +
                           Char(65, 0, 8));
    EXPECT_EQ(-1, tbFont::Get("fonts/nopage.fnt")->FindGlyph('A')->page);

    // A page name longer than any path is logged and left out, not handed to the file reader.
    m_folder.WriteFile("fonts/longpage.fnt", "common lineHeight=8 pages=1\r\npage id=0 file=\"" +
                                                 std::string(3000, 'p') + ".png\"\r\nchars count=1\r\n" +
                                                 Char(65, 0, 8));
    EXPECT_EQ(-1, tbFont::Get("fonts/longpage.fnt")->FindGlyph('A')->page);
    EXPECT_TRUE(log.Contains("names a file of 3010 characters")) << log.Text();
}

TEST_F(tbFontTest, AGlyphOrKerningLineWithBytesThatAreNoNumbersIsLeftOutAndTold) {
    // As a flip in the middle of a descriptor leaves it: the line still begins as a glyph's.
    // A key of another tool's, with a value, is no damage.
    WriteFont("fonts/flip.fnt", "chars count=4\r\nchar id=68 x=24 y=0 width=8 height=8 letter=\"D\"\r\n" +
                                    Char(65, 0, 8) + "char id=66 x=8\xdf\x86\xc2\xc8 width=8 page=0\r\n" +
                                    Char(67, 16, 8) +
                                    "kernings count=2\r\nkerning first=65 second=67 amount=-2\r\n"
                                    "kerning first=6\xc6 second=67 amount=1\r\n");
    tbLogCapture log;
    const tbFont* font = tbFont::Get("fonts/flip.fnt");
    EXPECT_EQ(3, font->GetGlyphCount());
    EXPECT_NE(nullptr, font->FindGlyph('D'));
    EXPECT_EQ(nullptr, font->FindGlyph('B'));
    ASSERT_NE(nullptr, font->FindGlyph('C'));
    EXPECT_EQ(1, font->GetKerningCount());
    EXPECT_FLOAT_EQ(-0.2f, font->GetKerning('A', 'C'));
    EXPECT_TRUE(log.Contains("\"fonts/flip.fnt\" is damaged: 1 glyph and 1 kerning lines are unreadable"))
        << log.Text();
}

TEST_F(tbFontTest, GlyphValuesAtTheEndsOfTheIntRangeGiveOrderedQuads) {
    // Edges are offset plus size: in 32 bits those sums would overflow.
    const std::string big = "2147483647", small = "-2147483647";
    WriteFont("fonts/edges.fnt",
              "chars count=2\r\n"
              "char id=65 x=" +
                  big + " y=" + big + " width=" + big + " height=" + big + " xoffset=" + big + " yoffset=" + big +
                  " xadvance=8 page=0\r\n"
                  "char id=66 x=0 y=0 width=" +
                  small + " height=" + small + " xoffset=" + small + " yoffset=" + small + " xadvance=8 page=0\r\n");
    const tbFont* font = tbFont::Get("fonts/edges.fnt");
    ASSERT_EQ(2, font->GetGlyphCount());
    const f32* a = font->GetVertexData();
    EXPECT_GT(a[1 * tbFont::kFloatsPerVertex], a[0]);      // right of left
    EXPECT_LT(a[2 * tbFont::kFloatsPerVertex + 1], a[1]);  // bottom below top
    EXPECT_GT(a[1 * tbFont::kFloatsPerVertex + 3], a[3]);  // u1 past u0
    const f32* b = a + 4 * tbFont::kFloatsPerVertex;
    EXPECT_LT(b[1 * tbFont::kFloatsPerVertex], b[0]);  // a negative width stays negative
    EXPECT_GT(b[2 * tbFont::kFloatsPerVertex + 1], b[1]);
}

TEST_F(tbFontTest, ABrokenFontTakesTheFirstStandInThatLoads) {
    WriteFont("fonts/standin.fnt", "chars count=2\r\n" + Char(65, 0, 8) + Char(66, 8, 7));
    m_folder.WriteFile("fonts/zeroed.fnt", std::string(200, '\0'));
    m_folder.WriteFile("fonts/nopage.fnt",
                       "info face=x\r\ncommon lineHeight=8 pages=1\r\npage id=0 file=\"gone.png\"\r\n"
                       "chars count=1\r\n" +
                           Char(65, 0, 8));
    m_folder.WriteFile("fonts/short.fnt",
                       "info face=x\r\ncommon lineHeight=8 pages=1\r\npage id=0 file=\"page.png\"\r\n"
                       "chars count=3\r\n" +
                           Char(65, 0, 8));
    tbFont::AddStandIn("fonts/missing_standin.fnt");
    tbFont::AddStandIn("fonts/standin.fnt");
    tbLogCapture log;
    for (const char* broken : {"fonts/zeroed.fnt", "fonts/nopage.fnt", "fonts/short.fnt", "fonts/gone.fnt"}) {
        const tbFont* font = tbFont::Get(broken);
        ASSERT_EQ(2, font->GetGlyphCount()) << broken << ": the stand-in's glyphs";
        ASSERT_NE(nullptr, font->FindGlyph('B')) << broken;
        EXPECT_EQ(7, font->FindGlyph('B')->xAdvance) << broken;
        EXPECT_EQ(128, font->GetPageWidth(0)) << broken << ": the stand-in's page";
        EXPECT_TRUE(log.Contains(std::string("\"") + broken + "\" is not a usable font: ")) << log.Text();
    }
    EXPECT_TRUE(log.Contains("\"fonts/standin.fnt\" stands in")) << log.Text();
    // A stand-in that is itself broken is passed over, and a font never stands in for itself.
    EXPECT_EQ(2, tbFont::Get("fonts/standin.fnt")->GetGlyphCount());
}

TEST_F(tbFontTest, AlternativesAttachOnFirstLoadInLanguageOrder) {
    WriteFont("fonts/base.fnt", "chars count=2\r\n" + Char(65, 0, 8) + Char(63, 8, 8));
    WriteFont("fonts/kanji.fnt", "chars count=2\r\n" + Char(0x4E00, 0, 12) + Char(0x3002, 8, 12));
    WriteFont("fonts/korean.fnt", "chars count=2\r\n" + Char(0x4E00, 0, 10) + Char(0xAC00, 8, 10));
    WriteFont("fonts/late.fnt", "chars count=1\r\n" + Char(66, 0, 8));
    tbFont::AddAlternative("fonts/base.fnt", "fonts/korean.fnt", 9);
    tbFont::AddAlternative("fonts/base.fnt", "fonts/kanji.fnt", 5);
    const tbFont* base = tbFont::Get("fonts/base.fnt");
    tbFont::AddAlternative("fonts/base.fnt", "fonts/late.fnt", 7);
    tbFont::Get("fonts/base.fnt");

    EXPECT_EQ(tbFont::Get("fonts/kanji.fnt"), base->GetAlternative(5));
    EXPECT_EQ(tbFont::Get("fonts/korean.fnt"), base->GetAlternative(9));
    EXPECT_EQ(nullptr, base->GetAlternative(7));

    const tbFont* from = nullptr;
    bool missing = false;
    const tbFontGlyph* g = base->FindGlyph(0x4E00, &missing, &from);
    EXPECT_EQ(tbFont::Get("fonts/kanji.fnt"), from);  // language 5 is tried before 9
    EXPECT_EQ(12, g->xAdvance);
    from = nullptr;
    EXPECT_EQ(0xAC00, base->FindGlyph(0xAC00, &missing, &from)->code);
    EXPECT_FALSE(missing);
    from = nullptr;
    EXPECT_EQ('?', base->FindGlyph(0x0416, &missing, &from)->code);
    EXPECT_TRUE(missing);
    EXPECT_EQ(nullptr, from);
}

TEST(tbFontDeathTest, ThirteenthAlternativeAsserts) {
    EXPECT_EXIT(
        {
            tbFont::ClearAlternatives();
            for (int i = 0; i < 13; ++i) tbFont::AddAlternative("fonts/a.fnt", "fonts/b.fnt", 1);
        },
        ::testing::ExitedWithCode(255), "s_fontAltCount < kFontAltList");
}

TEST(tbFontBuilderTest, GameFontsLoadWithEveryGlyphOnItsPage) {
    tbTempFolder folder;
    mkdir((folder.Path() + "/fonts").c_str(), 0755);
    std::string error;
    for (const tbFontBuilder::Options& o : tbFontBuilder::GameFonts()) {
        ASSERT_TRUE(tbFontBuilder::Write(folder.Path() + "/fonts", o, &error)) << error;
        const tbFont* font = tbFont::Get(("fonts/" + o.name + ".fnt").c_str());
        size_t expected = 0;
        for (const tbFontBuilder::Range& r : o.ranges) expected += r.last - r.first + 1;
        EXPECT_EQ((int32)expected, font->GetGlyphCount()) << o.name;
        EXPECT_FLOAT_EQ((f32)o.lineHeight * 0.1f, font->GetLineHeight()) << o.name;
        for (int32 i = 0; i < font->GetGlyphCount(); ++i) {
            ASSERT_GE(font->GetGlyph(i)->page, 0) << o.name << " glyph " << font->GetGlyph(i)->code;
        }
    }
    tbFont::FreeAll();
}

}  // namespace

}  // namespace tbFontTests
