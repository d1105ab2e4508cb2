#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/tbCamera.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"
#include "system/tbPlatform.h"
#include "tbFontBuilder.h"
#include "tbGLTestContext.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "text/tbTextFormatResults.h"
#include "text/tbTextTagAlternate.h"
#include "text/tbTextTagBreak.h"
#include "text/tbTextTagColor.h"
#include "text/tbTextTagShake.h"
#include "text/tbTextTagWave.h"

namespace tbRenderObjectFontTests {

namespace {

tbTextTagFactoryOf<tbTextTagColor> s_color;
tbTextTagFactoryOf<tbTextTagShake> s_shake;
tbTextTagFactoryOf<tbTextTagWave> s_wave;
tbTextTagFactoryOf<tbTextTagAlternate> s_alternate;
tbTextTagFactoryOf<tbTextTagBreak> s_break;
const tbTextTagRegistryEntry kRegistry[] = {
    {&s_color, "f"}, {&s_shake, "s"}, {&s_wave, "w"}, {&s_alternate, "a"}, {&s_break, "sbr"}};
const tbNamedColor kNamedColors[] = {{"white", 0xFFFFFFFF}, {"red", 0xFF0038FC}, {"gray", 0xFF808080}};

// Solid 8 x 8 glyphs (A to Z and "?") on one white page, each advancing one unit; the line is
// one unit high, so glyph pixels can be read back at known places.
void WriteSolidFont(const std::string& folder, const std::string& name, int32 advance = 10) {
    mkdir((folder + "/fonts").c_str(), 0755);
    std::vector<uint32> white(16 * 16, 0xFFFFFFFFu);
    FILE* png = fopen((folder + "/fonts/solid.png").c_str(), "wb");
    const std::vector<uint8> bytes = tbFontBuilder::EncodePng(16, 16, white);
    fwrite(bytes.data(), 1, bytes.size(), png);
    fclose(png);
    std::string text = "common lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1\r\npage id=0 file=\"solid.png\"\r\n";
    text += "chars count=28\r\n";
    auto add = [&](int code) {
        text += "char id=" + std::to_string(code) +
                " x=4 y=4 width=8 height=8 xoffset=1 yoffset=1 xadvance=" + std::to_string(advance) + " page=0\r\n";
    };
    for (int c = 'A'; c <= 'Z'; ++c) add(c);
    add('?');
    add(' ');
    FILE* fnt = fopen((folder + "/fonts/" + name).c_str(), "wb");
    fwrite(text.data(), 1, text.size(), fnt);
    fclose(fnt);
}

class tbRenderObjectFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        tbTextFormatter::SetTagRegistry(kRegistry, (int32)TB_ARRAY_SIZE(kRegistry));
        g_namedColors = kNamedColors;
        g_namedColorCount = (int32)TB_ARRAY_SIZE(kNamedColors);
        tbPlatform::GetInstance().SetLanguage(0);
        tbFont::ClearAlternatives();
    }
    void TearDown() override {
        tbTextFormatter::SetTagRegistry(nullptr, 0);
        g_namedColors = nullptr;
        g_namedColorCount = 0;
        tbPlatform::GetInstance().SetLanguage(0);
        tbFont::FreeAll();
        tbFont::ClearAlternatives();
    }
};

// Draws one text object in the menu pass into a cleared main target.
void RenderText(tbRenderObjectFont& text) {
    tbRenderTarget::Bind(0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    passMenu.AddRenderObject(&text);
    tbRenderPass::RenderPass(&passMenu);
    passMenu.RemoveRenderObject(&text);
}

// The main-target pixel under a world point, through the menu pass's camera.
uint32 PixelAt(f32 x, f32 y) {
    uint32 w = 0, h = 0;
    tbRenderTarget::GetTargetSize(0, &w, &h);
    const tbMatrix4& m = passMenu.GetCamera(0)->GetViewProjection(0);
    const f32 cx = m.m[0] * x + m.m[1] * y + m.m[3];
    const f32 cy = m.m[4] * x + m.m[5] * y + m.m[7];
    const f32 cw = m.m[12] * x + m.m[13] * y + m.m[15];
    return tbGLTestContext::ReadPixel((int32)((cx / cw + 1.0f) * 0.5f * (f32)w),
                                      (int32)((cy / cw + 1.0f) * 0.5f * (f32)h));
}

TEST_F(tbRenderObjectFontTest, ColourTagsTintGlyphPixels) {
    tbGLTestContext gl;
    WriteSolidFont(gl.Folder().Path(), "solid.fnt");
    tbRenderObjectFont text;
    text.SetFont("fonts/solid.fnt", 0);
    // The first closing tag closes the red tag: C gets the colour before it, D the red that
    // the green tag saved.
    text.SetText(0, "<f c=FF0000>A<f c=00FF00>B</f>C</f>D<f cn=gr>E</f>", 0);
    RenderText(text);
    // Glyph n covers x in [n + 0.1, n + 0.9] and y in [-0.9, -0.1].
    const uint32 expected[] = {0xFF0000FF, 0xFF00FF00, 0xFFFFFFFF, 0xFF0000FF, 0xFF808080};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], PixelAt((f32)i + 0.5f, -0.5f)) << "glyph " << i;
    EXPECT_EQ(0xFF000000u, PixelAt(1.95f, -0.5f));  // the gap between glyphs
    EXPECT_EQ(0xFFFFFFFFu, text.GetColor());        // tags leave the object's colour alone

    // A colour with alpha 0 draws nothing.
    text.SetColor(0x00FFFFFF);
    RenderText(text);
    EXPECT_EQ(0xFF000000u, PixelAt(2.5f, -0.5f));
}

TEST_F(tbRenderObjectFontTest, TypewriterLimitCountsGlyphsNotTags) {
    tbGLTestContext gl;
    WriteSolidFont(gl.Folder().Path(), "solid.fnt");
    tbRenderObjectFont text;
    text.SetFont("fonts/solid.fnt", 0);
    text.SetText(0, "AB<f c=FF0000>CDEFG</f>", 0);
    text.SetVisibleCharLimit(5);
    RenderText(text);
    for (int i = 0; i < 7; ++i) {
        const bool drawn = PixelAt((f32)i + 0.5f, -0.5f) != 0xFF000000u;
        EXPECT_EQ(i < 5, drawn) << "glyph " << i;
    }
}

TEST_F(tbRenderObjectFontTest, AnEmptiedTextDropsItsLayoutAndTags) {
    tbGLTestContext gl;
    WriteSolidFont(gl.Folder().Path(), "solid.fnt");
    tbRenderObjectFont text;
    text.SetFont("fonts/solid.fnt", 0);
    text.SetText(0, "A<f c=FF0000>B</f>", 0);
    text.Update(0.0f);
    ASSERT_NE(text.GetFormatResults(), nullptr);
    EXPECT_GT(text.GetRenderCharCount(), 0);
    text.SetText(0, "", 0);
    text.Update(0.0f);
    EXPECT_EQ(text.GetFormatResults(), nullptr) << "the last words' tags stay alive";
    EXPECT_EQ(text.GetRenderCharCount(), 0);
    RenderText(text);
    EXPECT_EQ(0xFF000000u, PixelAt(0.5f, -0.5f));
}

TEST_F(tbRenderObjectFontTest, StaticModeDrawsOneSnappedBuffer) {
    tbGLTestContext gl;
    WriteSolidFont(gl.Folder().Path(), "solid.fnt", 7);
    tbRenderObjectFont text;
    text.SetFont("fonts/solid.fnt", 0);
    text.SetText(0, "ABCD", 0);
    text.SetStatic(true);
    text.SetPixelSnap(true);
    text.m_transform.m[3] = 0.0f;
    text.Update(0.0f);
    RenderText(text);
    EXPECT_NE(0xFF000000u, PixelAt(0.5f, -0.5f));
    EXPECT_NE(0xFF000000u, PixelAt(3.0f * 0.7f + 0.5f, -0.5f));
    // Every corner of the buffer lies on a whole target pixel.
    const f32 a = tbRenderObjectFont::GetSnapScale();
    const tbVertexBuffer* buffer = text.GetVertexBuffer();
    ASSERT_NE(nullptr, buffer);
    ASSERT_EQ(16, buffer->GetVertexCount());
    const f32* v = (const f32*)buffer->GetData();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(std::round(v[i * 5] * a), v[i * 5] * a, 1e-3f) << "vertex " << i;
        EXPECT_NEAR(std::round(v[i * 5 + 1] * a), v[i * 5 + 1] * a, 1e-3f) << "vertex " << i;
    }
}

TEST_F(tbRenderObjectFontTest, AlignmentAndVisibleLines) {
    tbTempFolder folder;
    WriteSolidFont(folder.Path(), "solid.fnt");
    tbRenderObjectFont text;
    text.SetFont("fonts/solid.fnt", 0);
    text.SetText(0, "AB\nABCD", 0);
    text.SetBox(true, 10.0f, 4.0f, nullptr);
    text.SetAlignFlags(tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Middle);
    text.Update(0.0f);
    const tbRenderChar* c = text.GetRenderChars();
    // Each line centred on x = 0; the two-line block (2 units) centred on y = 0.
    EXPECT_FLOAT_EQ(-1.0f, c[0].x);
    EXPECT_FLOAT_EQ(1.0f, c[0].y);
    EXPECT_FLOAT_EQ(-2.0f, c[2].x);
    EXPECT_FLOAT_EQ(0.0f, c[2].y);

    // Lines 3 and 4 of six, drawn where lines 0 and 1 would be.
    text.SetAlignFlags(0);
    text.SetBox(false, 0, 0, nullptr);
    text.SetText(0, "A\nB\nC\nD\nE\nF", 2);
    text.SetFirstVisibleLine(3);
    text.Update(0.0f);
    EXPECT_EQ(3, text.GetFirstVisibleChar());
    EXPECT_EQ(2, text.GetVisibleCharCount());
    EXPECT_FLOAT_EQ(0.0f, text.GetRenderChars()[3].y);
    EXPECT_FLOAT_EQ(-1.0f, text.GetRenderChars()[4].y);

    // Right alignment ends each line at the origin.
    text.SetText(0, "ABC", 0);
    text.SetFirstVisibleLine(0);
    text.SetAlignFlags(tbRenderObjectFont::kAlign_Right | tbRenderObjectFont::kAlign_Bottom);
    text.Update(0.0f);
    EXPECT_FLOAT_EQ(-3.0f, text.GetRenderChars()[0].x);
    EXPECT_FLOAT_EQ(1.0f, text.GetRenderChars()[0].y);
}

TEST_F(tbRenderObjectFontTest, TagEffectsMoveGlyphs) {
    tbTempFolder folder;
    WriteSolidFont(folder.Path(), "solid.fnt");
    tbRenderObjectFont text;
    text.SetFont("fonts/solid.fnt", 0);
    text.SetText(0, "<w>AB</w>C<s offsetx=0 offsety=0>D</s>", 0);
    text.Update(0.1f);
    const tbRenderChar* c = text.GetRenderChars();
    // Wave: phase 8 x 0.1, amplitude 0.15, increment 0.3 per glyph.
    EXPECT_NEAR(std::sin(0.8f) * 0.15f, c[1].y, 1e-5f);
    EXPECT_NEAR(std::sin(1.1f) * 0.15f, c[2].y, 1e-5f);
    EXPECT_FLOAT_EQ(0.0f, c[4].y);       // after the wave closes
    EXPECT_NEAR(3.0f, c[6].x, 0.0651f);  // shaken by the auto-sized amplitude
    EXPECT_NEAR(0.0f, c[6].y, 0.0651f);
    text.Update(0.1f);
    EXPECT_NEAR(std::sin(1.6f) * 0.15f, text.GetRenderChars()[1].y, 1e-5f);
}

TEST_F(tbRenderObjectFontTest, LanguageSwitchUsesTheAlternativeAndFallsBack) {
    tbTempFolder folder;
    WriteSolidFont(folder.Path(), "solid.fnt");
    WriteSolidFont(folder.Path(), "wide.fnt", 20);
    tbFont::AddAlternative("fonts/solid.fnt", "fonts/wide.fnt", 5);
    tbRenderObjectFont text;
    text.SetFont("fonts/solid.fnt", 1);  // only English keeps the base font
    text.SetText(0, "AB", 0);
    text.Update(0.0f);
    EXPECT_TRUE(text.IsUsingBaseFont());
    EXPECT_FLOAT_EQ(1.0f, text.GetRenderChars()[1].x);

    tbPlatform::GetInstance().SetLanguage(5);
    text.Update(0.0f);
    EXPECT_FALSE(text.IsUsingBaseFont());
    EXPECT_FLOAT_EQ(2.0f, text.GetRenderChars()[1].x);

    // A glyph neither font has is flagged missing and drawn as "?".
    text.SetText(0, "a", 0);
    text.Update(0.0f);
    EXPECT_TRUE(text.HasMissingGlyph());
    EXPECT_EQ('?', text.GetRenderChars()[0].glyph->code);
}

TEST_F(tbRenderObjectFontTest, FadePalettesReplaceTranslucentColours) {
    tbGLTestContext gl;
    const uint32 row[4] = {0xFF0000FF, 0xFF0000AA, 0xFF000055, 0xFF000011};
    tbTexture palette;
    palette.CreateFromPixels(row, 4, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
    tbTexture* palettes[] = {&palette};
    tbRenderObjectFont text;
    text.SetFadePalettes(palettes, 1);
    EXPECT_EQ(0xFF0000FFu, text.ApplyFadePalettes(0xFF0000FF));  // opaque: unchanged
    EXPECT_EQ(0xFF000055u, text.ApplyFadePalettes(0x400000FF));  // (1 - 64/255) x 4 = 2
    EXPECT_EQ(0x4000FF00u, text.ApplyFadePalettes(0x4000FF00));  // no palette starts green
}

class tbTextComponentTest : public tbRenderObjectFontTest {};

TEST_F(tbTextComponentTest, PassMembershipFollowsTextAndVisibility) {
    tbTempFolder folder;
    WriteSolidFont(folder.Path(), "solid.fnt");
    tbTextComponent text;
    text.Init(tbTextDef(&passMenu, "fonts/solid.fnt"));
    text.Update(0.0f);
    EXPECT_FALSE(text.GetRenderObject().IsLinked());  // an empty text never enters its pass

    text.SetText("AB");
    text.Update(0.0f);
    EXPECT_EQ(&passMenu.GetObjects(), text.GetRenderObject().m_listNode.GetList());
    text.SetRenderPass(&passTop);
    EXPECT_FALSE(text.GetRenderObject().IsLinked());
    text.Update(0.0f);
    EXPECT_EQ(&passTop.GetObjects(), text.GetRenderObject().m_listNode.GetList());
    text.SetVisible(false);
    EXPECT_FALSE(text.GetRenderObject().IsLinked());

    std::string big(3000, 'A');
    text.SetTextF("%s", big.c_str());
    EXPECT_EQ(2047u, strlen(text.GetText()));
}

TEST_F(tbTextComponentTest, Metrics) {
    tbTempFolder folder;
    WriteSolidFont(folder.Path(), "solid.fnt");
    tbTextComponent text;
    text.Init(tbTextDef(&passMenu, "fonts/solid.fnt").Content("AB\nABCD").Scale(2, 2, 1));
    text.SetPosition(tbVector3(1, 1, 0));
    text.Update(0.0f);
    EXPECT_EQ(2, text.GetLineCount());
    EXPECT_FLOAT_EQ(8.0f, text.GetTextWidth());  // four glyphs at scale 2
    EXPECT_FLOAT_EQ(4.0f, text.GetTextHeight());
    EXPECT_FLOAT_EQ(4.0f, text.GetLineWidth(0));
    EXPECT_FLOAT_EQ(5.0f, text.GetTextOrigin().x);
    EXPECT_FLOAT_EQ(-2.0f, text.GetLinePosition(1).y);
    EXPECT_FLOAT_EQ(8.0f, text.GetCharPositionOrEnd(100).x);
    EXPECT_EQ(1.0f, text.GetRenderObject().m_transform.m[3]);
    EXPECT_EQ(2.0f, text.GetRenderObject().m_transform.m[0]);
    text.SetAlpha(0.5f);
    EXPECT_EQ(0x7FFFFFFFu, text.GetColor());
}

TEST_F(tbTextComponentTest, LineWidthBeyondTheLinesAssertsDeathTest) {
    tbTempFolder folder;
    WriteSolidFont(folder.Path(), "solid.fnt");
    tbTextComponent text;
    text.Init(tbTextDef(&passMenu, "fonts/solid.fnt").Content("AB"));
    text.Update(0.0f);
    EXPECT_EXIT(text.GetLineWidth(1), ::testing::ExitedWithCode(255), "index < s32");
}

}  // namespace

}  // namespace tbRenderObjectFontTests

namespace tbRenderObjectFontTests {

namespace {

/// Notes the pass each tag it makes is handed: the pass the pictures a tag places are drawn in.
class PassRecorder : public tbTextTagFactory {
public:
    tbTextTag* Create(tbRenderPass* owner, int32, int32) override {
        last = owner;
        return new tbTextTagColor();
    }
    tbRenderPass* last = nullptr;
};

TEST_F(tbRenderObjectFontTest, AMovedTextsTagsAreMadeAgainForItsNewPass) {
    tbGLTestContext gl;
    WriteSolidFont(gl.Folder().Path(), "solid.fnt");
    PassRecorder recorder;
    const tbTextTagRegistryEntry registry[] = {{&recorder, "p"}};
    tbTextFormatter::SetTagRegistry(registry, 1);
    tbTextComponent text;
    ASSERT_TRUE(text.Init(tbTextDef(&passHud, "fonts/solid.fnt").Content("A<p>B</p>")));
    text.Update(0.0f);
    EXPECT_EQ(recorder.last, &passHud);
    // Moved to the menu pass (a screen that draws no HUD pass), its tags follow: a key's cap
    // left in the HUD pass was never drawn beside its words.
    text.SetRenderPass(&passMenu);
    text.Update(0.0f);
    EXPECT_EQ(recorder.last, &passMenu);
    EXPECT_EQ(text.GetRenderObject().GetTagRenderPass(), &passMenu);
}

}  // namespace

}  // namespace tbRenderObjectFontTests
