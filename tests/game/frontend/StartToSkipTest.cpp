// The skip prompt of scripted screens, driven by keyboard frames over the sample data's texts:
// a first press only shows it, start while it shows skips for one update, the other buttons
// show it only when asked to, and the versus slots' computers are not listened to.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "data/tbPakFile.h"
#include "framework/PaletteManager.h"
#include "frontend/StartToSkip.h"
#include "render/tbTexture.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"
#include "tbTestFrame.h"

namespace StartToSkipTests {

namespace {

class StartToSkipTest : public SampleGameTest {
protected:
    void TearDown() override {
        BattleSettings::Reset();
        SampleGameTest::TearDown();
    }

    /// One update per character of `trace`: 'S' presses start, 'A' presses button A, '.' is
    /// idle; returns one character per update: 'k' skip raised, 'v' shown, '-' hidden.
    std::string Run(StartToSkip& skip, const std::string& trace) {
        std::string out;
        for (char c : trace) {
            const int32 key = c == 'S' ? SDL_SCANCODE_RETURN : (c == 'A' ? SDL_SCANCODE_K : -1);
            if (key >= 0) m_input.Key(key, true);
            m_input.Frame(kFrame);
            skip.Update(kFrame);
            if (key >= 0) {
                m_input.Key(key, false);
                m_input.Frame(kFrame);
            }
            out += skip.m_skipRequested ? 'k' : (skip.GetShowTimer() > 0.0f ? 'v' : '-');
        }
        return out;
    }
};

}  // namespace

TEST_F(StartToSkipTest, PressTracesShowSkipAndHide) {
    const struct {
        bool anyButton;
        std::string trace;
        std::string expected;
    } cases[] = {
        // The first start only shows the prompt; the second skips for one update.
        {false, "S..S..", "vvvkvv"},
        // Button A does nothing unless it is asked to show the prompt; it never skips.
        {false, "A..", "---"},
        {true, "A..A.S.", "vvvvvkv"},
    };
    for (const auto& c : cases) {
        StartToSkip skip;
        skip.m_anyButtonShows = c.anyButton;
        EXPECT_EQ(Run(skip, c.trace), c.expected) << c.trace;
        ASSERT_NE(skip.GetText(), nullptr);
        EXPECT_STREQ(skip.GetText()->GetText(), "<b menuaction=start></b> Skip");
    }
}

TEST_F(StartToSkipTest, FadesInOverAQuarterSecondAndHidesAfterTwoAndAHalf) {
    StartToSkip skip;
    Run(skip, "S");
    EXPECT_NEAR(skip.GetOpacity(), 0.0f, 1e-6f);
    Run(skip, std::string(9, '.'));
    EXPECT_NEAR(skip.GetOpacity(), 9.0f * kFrame / StartToSkip::kFadeTime, 1e-4f);
    Run(skip, std::string(150, '.'));
    EXPECT_FLOAT_EQ(skip.GetShowTimer(), 0.0f);
    EXPECT_GT(skip.GetOpacity(), 0.0f) << "fading out";
    Run(skip, std::string(20, '.'));
    EXPECT_FLOAT_EQ(skip.GetOpacity(), 0.0f);
    // A start press after it has gone only shows it again.
    EXPECT_EQ(Run(skip, "S"), "v");
}

TEST_F(StartToSkipTest, DisabledOrComputerSlotsRaiseNothing) {
    StartToSkip disabled;
    disabled.m_enabled = false;
    EXPECT_EQ(Run(disabled, "S.S."), "----");
    EXPECT_FALSE(disabled.GetText()->IsVisible());

    // Slot 0 (the keyboard's player) is a computer: its presses do not count.
    BattleSettings::Reset();
    BattleSettings::SetSlotCharacter(0, 1);
    BattleSettings::SetSlotComputerLevel(0, 2);
    StartToSkip versus;
    versus.m_allPlayers = true;
    EXPECT_EQ(Run(versus, "S.S."), "----");
    EXPECT_EQ(versus.GetButtonPlayer(), -1) << "no human slot to show the buttons of";
    BattleSettings::SetSlotComputerLevel(0, 0);
    EXPECT_EQ(Run(versus, "S.S."), "vvkv");
    EXPECT_EQ(versus.GetButtonPlayer(), 0) << "the first human slot's buttons";
}

TEST_F(StartToSkipTest, TheTextFadesThroughItsPalette) {
    // The game makes the palettes once its render device is up; a bare menu screen has none.
    tbPakFile* global = tbPakFile::Acquire("global.pak");
    std::unique_ptr<PaletteManager> palettes;
    if (!PaletteManager::Exists()) palettes = std::make_unique<PaletteManager>();
    StartToSkip skip;
    tbTexture* palette = PaletteManager::GetInstance()->GetPalette(StartToSkip::kPalette, true);
    ASSERT_NE(palette, nullptr) << "the sample data has palette 97";
    ASSERT_TRUE(palette->GetData());
    const uint32 first = ((const uint32*)palette->GetData())[0];
    // A half-faded colour matching the palette's first entry is looked up in it.
    const uint32 faded = (first & 0x00ffffffu) | 0x80000000u;
    EXPECT_NE(skip.GetText()->GetRenderObject().ApplyFadePalettes(faded), faded);
    tbPakFile::Release(global);
}

TEST_F(StartToSkipTest, ThePromptStandsInsideTheLowerRightCornerWithAMargin) {
    // The view is 40 units wide and, cropped, shows down to y -12 around the menu camera.
    constexpr f32 kRight = 20.0f, kBottom = -12.0f, kMargin = 0.5f;
    StartToSkip skip;
    Run(skip, "S..");
    tbTextComponent* text = skip.GetText();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->IsVisible());
    text->LayOutNow();
    ASSERT_EQ(text->GetLineCount(), 1);
    // The laid-out line, from its first letter to its end, in the view's units.
    const tbVector3 at = text->GetPosition();
    const tbVector3 first = at + text->GetCharPosition(0);
    const tbVector3 end = at + text->GetCharPositionOrEnd(int32(std::strlen(text->GetText())));
    EXPECT_LT(end.x, kRight - kMargin) << "the last letter keeps off the right edge";
    EXPECT_GT(first.x, -kRight) << "and the first stays on the screen";
    EXPECT_GE(first.y - text->GetLineHeight(), kBottom + kMargin) << "the line keeps off the bottom edge";
}
}  // namespace StartToSkipTests
