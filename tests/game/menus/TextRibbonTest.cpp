// The text ribbon over the sample art: bar counts from the title's width, the intro, flash,
// settle and outro timelines of both styles, subtitles and the two-line variant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "framework/PaletteManager.h"
#include "menus/TextRibbon.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"
#include "tbTestFrame.h"

namespace TextRibbonTests {

namespace {

using Sounds = std::vector<MenuTestScope::Sound>;

class TextRibbonTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }
    /// The width of one letter of the title's font.
    f32 Letter(TextRibbon& ribbon) {
        ribbon.SetTitleText("x");
        return ribbon.GetTitleText()->GetTextWidth();
    }
    static void Run(TextRibbon& ribbon, f32 seconds) {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += kFrame) ribbon.Update(kFrame);
    }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(TextRibbonTest, TitleBarsFollowTheTitleWidthInTheCardStyleAndAreSevenInTheMenuStyle) {
    TextRibbon card(&passMenu, tbVector3(), "x", TextRibbon::kStyle_Card, -1);
    TextRibbon menu(&passMenu, tbVector3(), "x", TextRibbon::kStyle_Menu, -1);
    const f32 letter = Letter(card);
    ASSERT_GT(letter, 0.0f);
    // Past 9.0: one bar for the first 1.8 and one more per 1.8 begun, at most 18.
    // A longer title wraps in its 20-unit box, so 8 bars is the most a line can need.
    const struct {
        int32 letters;
        int32 bars;
    } cases[] = {{1, 0},
                 {int32(9.0f / letter), 0},
                 {int32(9.0f / letter) + 1, 2},
                 {int32(12.6f / letter) + 1, 4},
                 {int32(20.0f / letter), 8},
                 {int32(20.0f / letter) * 3, 8}};
    for (const auto& c : cases) {
        card.SetTitle(std::string(size_t(c.letters), 'x').c_str());
        EXPECT_EQ(card.GetTitleBarCount(), c.bars) << c.letters << " letters, " << card.GetTitleText()->GetTextWidth();
        menu.SetTitle(std::string(size_t(c.letters), 'x').c_str());
        EXPECT_EQ(menu.GetTitleBarCount(), 7);
    }
    // Subtitles count from 14.0.
    card.SetSubtitle(std::string(size_t(14.0f / letter) + 1, 'y').c_str());
    EXPECT_EQ(card.GetSubtitleBarCount(), 2);
    EXPECT_FLOAT_EQ(menu.GetSlideDistance(), (400.0f * 0.5f + 72.0f) * 0.1f);
    EXPECT_FLOAT_EQ(card.GetSlideDistance(), 20.0f);
}

TEST_F(TextRibbonTest, TheCardStyleSlidesInFlashesAndSettlesOnItsTitle) {
    ASSERT_TRUE(PaletteManager::Exists());
    TextRibbon ribbon(&passMenu, tbVector3(0.0f, 2.0f, 0.0f), std::string(30, 'x').c_str(), TextRibbon::kStyle_Card,
                      279);
    ribbon.SetSubtitle("a subtitle");
    const int32 bars = ribbon.GetTitleBarCount();
    ASSERT_GT(bars, 0);
    ribbon.Update(kFrame);
    EXPECT_EQ(ribbon.GetState(), TextRibbon::kState_Intro);
    EXPECT_TRUE(ribbon.IsShowing());
    EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{386, 0}}));
    EXPECT_FALSE(ribbon.GetTitleText()->IsVisible());
    // The gems come from 20 units out, the bars before them toward the centre.
    tbAnimComponent* gem = ribbon.GetTitleGem(0);
    EXPECT_TRUE(gem->IsVisible());
    EXPECT_GT(gem->GetPosition().x, 10.0f);
    EXPECT_LT(ribbon.GetTitleGem(1)->GetPosition().x, -10.0f);
    EXPECT_FLOAT_EQ(ribbon.GetTitleBar(0, 0)->GetPosition().x + 1.6f * bars, gem->GetPosition().x);
    EXPECT_FALSE(ribbon.GetTitleBar(0, bars)->IsVisible()) << "unused bars stay hidden";

    Run(ribbon, 0.3f);
    EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{346, 0}}));
    Run(ribbon, 0.12f);
    // Arrived: the title shows, the flash sequences play, the subtitle row is laid out.
    EXPECT_TRUE(ribbon.GetTitleText()->IsVisible());
    EXPECT_FLOAT_EQ(gem->GetPosition().x, 1.6f * bars);
    EXPECT_TRUE(gem->IsPlaying("textBarFlashMystery"));
    EXPECT_TRUE(ribbon.GetTitleBar(0, 0)->IsPlaying("textBarExtensionMystery"));
    EXPECT_TRUE(ribbon.GetSubtitleText()->IsVisible());
    EXPECT_TRUE(ribbon.GetSubtitleGem(1)->IsVisible());
    EXPECT_FLOAT_EQ(ribbon.GetSubtitleText()->GetPosition().y, 2.0f - 1.8f);
    // Flashing: its own palette first, then palette 348.
    const tbTexture* own = PaletteManager::GetInstance()->GetPalette(279, true);
    const tbTexture* flash = PaletteManager::GetInstance()->GetPalette(348, true);
    bool ownSeen = false, flashSeen = false;
    for (int32 i = 0; i < 12; ++i) {
        ribbon.Update(kFrame);
        ownSeen = ownSeen || gem->GetRenderObject().m_palette == own;
        flashSeen = flashSeen || gem->GetRenderObject().m_palette == flash;
    }
    EXPECT_TRUE(ownSeen);
    EXPECT_TRUE(flashSeen);

    // After 0.8 s only the title remains.
    Run(ribbon, 0.3f);
    EXPECT_EQ(ribbon.GetState(), TextRibbon::kState_Settled);
    EXPECT_FALSE(ribbon.IsShowing());
    EXPECT_TRUE(ribbon.GetTitleText()->IsVisible());
    EXPECT_FALSE(gem->IsVisible());
    EXPECT_FALSE(ribbon.GetTitleBar(0, 0)->IsVisible());
    EXPECT_FALSE(ribbon.GetSubtitleText()->IsVisible());
}

TEST_F(TextRibbonTest, TheMenuStyleStaysUntilClosedAndSlidesOut) {
    TextRibbon ribbon(&passMenu, tbVector3(), "Round 1", TextRibbon::kStyle_Menu, -1);
    ribbon.SetSubtitle("Fight");  // five letters: no subtitle row
    Run(ribbon, 2.0f);
    EXPECT_EQ(ribbon.GetState(), TextRibbon::kState_Intro);
    EXPECT_TRUE(ribbon.GetTitleText()->IsVisible());
    EXPECT_FALSE(ribbon.GetSubtitleGem(0)->IsVisible());
    EXPECT_FALSE(ribbon.GetSubtitleText()->IsVisible());
    EXPECT_EQ(ribbon.GetTitleGem(0)->GetRenderObject().m_palette, nullptr) << "no palette: left as it is";

    ribbon.SetState(TextRibbon::kState_Outro);
    m_scope.TakeSounds();
    ribbon.Update(kFrame);
    EXPECT_EQ(ribbon.GetState(), TextRibbon::kState_Outro);
    EXPECT_TRUE(m_scope.TakeSounds().empty()) << "the outro is silent";
    EXPECT_FALSE(ribbon.GetTitleText()->IsVisible());
    const f32 before = ribbon.GetTitleGem(0)->GetPosition().x;
    Run(ribbon, 0.2f);
    EXPECT_GT(ribbon.GetTitleGem(0)->GetPosition().x, before) << "moving out";
    Run(ribbon, 0.3f);
    EXPECT_EQ(ribbon.GetState(), TextRibbon::kState_Hidden);
    EXPECT_FALSE(ribbon.GetTitleGem(0)->IsVisible());

    // A new title starts the intro again; the text alone does not.
    ribbon.SetTitleText("Round 2");
    ribbon.Update(kFrame);
    EXPECT_EQ(ribbon.GetState(), TextRibbon::kState_Hidden);
    ribbon.SetTitle("Round 3");
    ribbon.Update(kFrame);
    EXPECT_EQ(ribbon.GetState(), TextRibbon::kState_Intro);
    Run(ribbon, 0.2f);
    ribbon.SetTitle("Round 4");
    ribbon.Update(kFrame);
    EXPECT_LT(ribbon.GetTitleGem(0)->GetPosition().x - 1.6f * 7, 27.2f) << "restarted from the outside";
    EXPECT_GT(ribbon.GetTitleGem(0)->GetPosition().x, 20.0f);
}

TEST_F(TextRibbonTest, AWrappedTitleSwitchesToTheTwoLineLookForGood) {
    TextRibbon ribbon(&passMenu, tbVector3(0.0f, 3.0f, 0.0f), "short", TextRibbon::kStyle_Card, -1);
    EXPECT_EQ(ribbon.GetTitleVariant(), 1);
    ribbon.SetTitle("a title of so very many words that it cannot fit on one line of the ribbon at all");
    EXPECT_GT(ribbon.GetTitleText()->GetLineCount(), 1);
    EXPECT_EQ(ribbon.GetTitleVariant(), 2);
    ribbon.SetTitle("short");
    EXPECT_EQ(ribbon.GetTitleVariant(), 2);
    ribbon.SetSubtitle("a long subtitle");
    ribbon.m_timeScale = 2.5f;
    Run(ribbon, 0.2f);  // 0.5 s of ribbon time
    EXPECT_TRUE(ribbon.GetTitleGem(0)->IsPlaying("textBarFlash"));
    EXPECT_FLOAT_EQ(ribbon.GetSubtitleText()->GetPosition().y, 3.0f - 1.0f - 1.8f);
    EXPECT_FLOAT_EQ(ribbon.GetSubtitleGem(0)->GetPosition().y, 3.0f - 1.0f);
}

}  // namespace TextRibbonTests
