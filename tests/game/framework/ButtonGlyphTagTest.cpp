// The text tag "b" in laid-out texts: its attributes, the confirm/cancel swap and the relic
// quick-select option followed while it lives, its place in the line and its reveal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "math/tbMathUtil.h"
#include "framework/ButtonGlyphTag.h"
#include "framework/InputButtonAnim.h"
#include "framework/ObjectUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "render/tbRenderPass.h"
#include "tbLogCapture.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "text/tbTextTag.h"
#include "tbTestFrame.h"

namespace ButtonGlyphTagTests {

namespace {

class ButtonGlyphTagTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }

    /// A left-aligned text in the menu pass, laid out and built once.
    std::unique_ptr<tbTextComponent> Text(const std::string& text) {
        auto component = std::make_unique<tbTextComponent>();
        component->Init(tbTextDef(&passMenu, "fonts/pressStart_8.fnt")
                            .Content(text.c_str())
                            .Align(tbRenderObjectFont::kAlign_Left | tbRenderObjectFont::kAlign_Top));
        component->SetPosition(tbVector3(-10.0f, 5.0f, 0.0f));
        component->Update(kFrame);
        return component;
    }
    static std::vector<ButtonGlyphTag*> Tags(tbTextComponent& text) {
        std::vector<ButtonGlyphTag*> out;
        if (tbList* tags = text.GetFormatTags()) {
            tags->ForEach<tbTextTag>([&](tbTextTag* tag) {
                if (tag->m_type == tbTextTag::kType_Game) out.push_back(static_cast<ButtonGlyphTag*>(tag));
            });
        }
        return out;
    }
    static ButtonGlyphTag* Tag(tbTextComponent& text) {
        const std::vector<ButtonGlyphTag*> tags = Tags(text);
        return tags.empty() ? nullptr : tags[0];
    }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(ButtonGlyphTagTest, MenuActionsFollowTheConfirmCancelSwap) {
    SaveRecord& options = SaveManager::GetSaveData();
    const struct {
        const char* written;
        bool swapped;
        const char* shown;
        const char* afterToggle;
    } cases[] = {
        {"<b menuaction=buttonA></b>", false, "buttonA", "buttonB"},
        {"<b menuaction=buttonA></b>", true, "buttonB", "buttonA"},
        {"<b menuaction=buttonB></b>", false, "buttonB", "buttonA"},
        {"<b menuaction=selectMenu></b>", true, "cancelMenu", "selectMenu"},
        {"<b menuaction=select></b>", true, "select", "select"},
        {"<b action=buttonA></b>", true, "buttonA", "buttonA"},
    };
    for (const auto& c : cases) {
        options.uInputConfirmCancelSwap = c.swapped ? 1 : 0;
        auto text = Text(c.written);
        ButtonGlyphTag* tag = Tag(*text);
        ASSERT_NE(tag, nullptr) << c.written;
        text->Update(kFrame);
        EXPECT_STREQ(tag->GetGlyph()->GetAction(), c.shown) << c.written << " " << c.swapped;
        options.uInputConfirmCancelSwap = c.swapped ? 0 : 1;
        text->Update(kFrame);
        EXPECT_STREQ(tag->GetGlyph()->GetAction(), c.afterToggle) << c.written << " toggled";
        options.uInputConfirmCancelSwap = c.swapped ? 1 : 0;
        text->Update(kFrame);
        EXPECT_STREQ(tag->GetGlyph()->GetAction(), c.shown) << c.written << " back";
    }
}

TEST_F(ButtonGlyphTagTest, SplitShowsTheQuickSelectButtonWhileTheOptionIsOn) {
    SaveRecord& options = SaveManager::GetSaveData();
    for (const char* written : {"<b split></b>", "<b split=1></b>"}) {
        options.uRelicQuickSelect = 0;
        auto text = Text(written);
        ButtonGlyphTag* tag = Tag(*text);
        ASSERT_NE(tag, nullptr);
        EXPECT_TRUE(tag->IsQuickSelect()) << written;
        EXPECT_TRUE(tag->IsMenuAction());
        EXPECT_STREQ(tag->GetGlyph()->GetAction(), "select") << written;
        options.uRelicQuickSelect = 1;
        text->Update(kFrame);
        EXPECT_STREQ(tag->GetGlyph()->GetAction(), "buttonR") << written;
        options.uRelicQuickSelect = 0;
        text->Update(kFrame);
        EXPECT_STREQ(tag->GetGlyph()->GetAction(), "select") << written;
    }
}

TEST_F(ButtonGlyphTagTest, AttributesAreBoundedAndFramesClamped) {
    tbLogCapture log;
    const std::string longAction(40, 'x');
    auto text = Text("<b action=" + longAction +
                     "></b> <b anim=menus/buttons_xbla.anb seq=A frame=7></b>"
                     " <b key=F4 x=0.5 y=-0.25 ignoretint></b> <b button=TBINPUT_BPAD_DOWN></b>");
    const std::vector<ButtonGlyphTag*> tags = Tags(*text);
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_STREQ(tags[0]->GetGlyph()->GetAction(), "") << "refused, not cut";
    EXPECT_FALSE(tags[0]->GetGlyph()->GetAnim()->IsVisible());
    EXPECT_TRUE(log.Contains("longer than 31"));

    tbAnimComponent* frame = tags[1]->GetGlyph()->GetAnim();
    EXPECT_TRUE(frame->IsFrameSet("menus/buttons_xbla.anb"));
    EXPECT_TRUE(frame->IsPlaying("A"));
    EXPECT_EQ(frame->GetFrame(), frame->GetFrameCount() - 1) << "a frame past the sequence shows its last";
    EXPECT_EQ(frame->GetSpeed(), 0.0f);

    EXPECT_EQ(tags[2]->GetGlyph()->GetCode(), 100);
    EXPECT_FLOAT_EQ(tags[2]->GetOffset().x, 0.5f);
    EXPECT_FLOAT_EQ(tags[2]->GetOffset().y, -0.25f);
    EXPECT_EQ(tags[3]->GetGlyph()->GetCode(), 5);

    // Tints: white when told to ignore them, otherwise the text's colour, or one imposed
    // from outside for as long as it is renewed before each build.
    text->SetColor(0xFF00FF00u);
    text->Relayout();
    text->Update(kFrame);
    std::vector<ButtonGlyphTag*> relaid = Tags(*text);
    ASSERT_EQ(relaid.size(), 4u);
    EXPECT_EQ(relaid[2]->GetGlyph()->GetAnim()->GetRenderObject().m_tint, 0xFFFFFFFFu);
    EXPECT_EQ(relaid[3]->GetGlyph()->GetAnim()->GetRenderObject().m_tint, 0xFF00FF00u);
    for (int32 frame = 0; frame < 3; ++frame) {
        ObjectUtil::SetTextButtonColor(text.get(), 0xFF0000FFu);
        text->Update(kFrame);
        EXPECT_EQ(relaid[3]->GetGlyph()->GetAnim()->GetRenderObject().m_tint, 0xFF0000FFu) << frame;
    }
    text->Update(kFrame);
    EXPECT_EQ(relaid[3]->GetGlyph()->GetAnim()->GetRenderObject().m_tint, 0xFF00FF00u) << "no longer renewed";
}

// A key shown by a name wider than its cap ("Escape") makes room for the name, so that the text
// after it starts past the name, and the name and its stretched cap stand in that room.
TEST_F(ButtonGlyphTagTest, ALongKeyNameTakesTheRoomItNeeds) {
    auto glyphed = Text("ab<b menuaction=cancelMenu></b>cd");
    ButtonGlyphTag* tag = Tag(*glyphed);
    ASSERT_NE(tag, nullptr);
    InputButtonAnim* glyph = tag->GetGlyph();
    const tbTextComponent& label = glyph->GetLabel();
    ASSERT_STREQ(label.GetText(), "Escape");
    const f32 cap = glyph->GetAnim()->GetFrameWidth() * kPixelsToUnits;
    ASSERT_GT(label.GetTextWidth(), cap) << "the name is wider than its cap";
    EXPECT_GT(tag->GetAdvance(), label.GetTextWidth()) << "the line leaves the name its room";
    const f32 left = glyph->GetAnim()->GetPosition().x;
    EXPECT_NEAR(label.GetPosition().x, left + tag->GetAdvance() * 0.5f, 0.05f) << "the name is centred in it";
    EXPECT_NEAR(glyph->GetAnim()->GetScale().x * cap, tag->GetAdvance(), 1e-3f) << "its cap stretches to it";
}

TEST_F(ButtonGlyphTagTest, TheGlyphTakesRoomInItsLineAndShowsOnceRevealed) {
    auto plain = Text("ab cd");
    auto glyphed = Text("ab<b menuaction=buttonB></b>cd");
    ButtonGlyphTag* tag = Tag(*glyphed);
    ASSERT_NE(tag, nullptr);
    ASSERT_TRUE(tag->IsPlaced());
    EXPECT_EQ(tag->GetLine(), 0);
    const f32 glyphWidth = tag->GetGlyph()->GetFrameWidth();
    EXPECT_GT(glyphWidth, 1.0f);
    EXPECT_FLOAT_EQ(tag->GetAdvance(), glyphWidth);
    // "ab cd" and "ab<glyph>cd": the glyph takes its width where the blank took one letter.
    const f32 letter = plain->GetTextWidth() / 5.0f;
    EXPECT_NEAR(glyphed->GetTextWidth(), 4.0f * letter + glyphWidth, 1e-3f);
    EXPECT_LT(glyphWidth, 4.0f * letter) << "a key cap's room, not a line's";

    // Placed on its character, 0.3 up, on the pixel grid.
    tbAnimComponent* anim = tag->GetGlyph()->GetAnim();
    EXPECT_NEAR(anim->GetPosition().x, -10.0f + 2.0f * letter, 0.05f);
    EXPECT_NEAR(anim->GetPosition().y, 5.0f + 0.3f - 1.4f, 0.05f);
    EXPECT_TRUE(anim->IsVisible());

    // Hidden until the reveal reaches it, then shown.
    glyphed->SetVisibleCharLimit(2);
    glyphed->Update(kFrame);
    EXPECT_FALSE(anim->IsVisible());
    glyphed->SetVisibleCharLimit(3);
    glyphed->Update(kFrame);
    EXPECT_TRUE(anim->IsVisible());
    // A hidden text takes its glyphs along at once: its owner may never build it again (a
    // prompt that closes), and a glyph drawn apart from the text would stay on screen alone.
    glyphed->SetVisible(false);
    EXPECT_FALSE(anim->IsVisible()) << "a hidden text hides its glyphs";
    glyphed->Update(kFrame);
    EXPECT_FALSE(anim->IsVisible());

    // The text's player decides whose bindings show.
    ObjectUtil::SetTextButtonInput(glyphed.get(), 1, true);
    EXPECT_EQ(tag->GetGlyph()->GetPlayer(), 1);
}

}  // namespace ButtonGlyphTagTests
