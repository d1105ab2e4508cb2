// The storybook prologue: its palette steps, light colours and pause shares as tables, and
// traces at a sixtieth of a second over the sample stories: every story's seven pages into its
// next state, page timings and layers, the reaper's cycling fifth page, and the skip.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "frontend/StorybookIntroEnv.h"
#include "text/tbTextComponent.h"
#include "tbAnbBundleWriter.h"
#include "tbTempFolder.h"
#include "tbFontBuilder.h"
#include "tbPakWriter.h"
#include "versus/BattleSettings.h"
#include "tbTestFrame.h"

namespace StorybookIntroEnvTests {

namespace {

using Env = StorybookIntroEnv;

class StorybookIntroEnvTest : public SampleGameTest {
protected:
    void TearDown() override {
        BattleSettings::Reset();
        SampleGameTest::TearDown();
    }

    Env* Open(uint32 heroType, int32 state = GAMESTATE_MENU_STORYBOOK) {
        g_saveSlot.Reset(false);
        g_saveSlot.uPlayerType = heroType;
        Enter(state, 20, kFrame);
        return CurrentScreen<Env>();
    }

    void Step(int32 key = -1) {
        if (key >= 0) m_input.Key(key, true);
        m_input.Frame(kFrame);
        tbGameFlow::Update(kFrame);
        if (key >= 0) m_input.Key(key, false);
    }

    /// Per page, what the page's first frame in its hold showed.
    struct PageSeen {
        int32 layers = 0;
        f32 timeIdle = 0.0f;
        std::string caption;
        bool captionShown = false;
    };

    /// Runs the screen until the game leaves `state`, at most `frames`; the pages it held.
    std::vector<PageSeen> RunPages(int32 state, int32 frames) {
        std::vector<PageSeen> pages;
        int32 lastHeld = -1;
        for (int32 i = 0; i < frames && tbGameFlow::GetState() == state; ++i) {
            Env* env = CurrentScreen<Env>();
            if (env && env->GetPageState() == Env::kState_Hold && env->GetPage() != lastHeld) {
                lastHeld = env->GetPage();
                PageSeen seen;
                seen.layers = env->GetLayerCount();
                seen.timeIdle = env->GetTimeIdle();
                seen.caption = env->GetCaption()->GetText();
                seen.captionShown = env->GetCaption()->IsVisible();
                pages.push_back(seen);
            }
            Step();
        }
        return pages;
    }
};

}  // namespace

TEST(StorybookIntroEnvTables, StepByProgressAndKind) {
    f32 even[Env::kPauseCount] = {};
    // Shares for five steps (0..4): step 0 takes 0.1, step 2 takes 0.4, the others share 0.5 by 2.
    f32 shares[Env::kPauseCount] = {0.1f, 0.0f, 0.4f};
    bool given[Env::kPauseCount] = {true, false, true};
    Env::SharePauses(shares, given, 4);
    EXPECT_FLOAT_EQ(shares[1], 0.25f);
    EXPECT_FLOAT_EQ(shares[3], 0.25f);
    EXPECT_FLOAT_EQ(shares[4], 0.25f);
    EXPECT_FLOAT_EQ(shares[5], 0.0f);
    const struct {
        f32 t;
        int32 kind, palCount, first, palStart;
        const f32* pauses;
        int32 step;
    } cases[] = {
        // The first three heroes step evenly, whatever the pauses say.
        {0.0f, 0, 5, 1, 0, shares, 0},
        {0.49f, 0, 5, 1, 0, shares, 1},
        {0.5f, 2, 5, 1, 0, shares, 2},
        {0.99f, 1, 4, 0, 0, shares, 3},
        {1.0f, 1, 4, 0, 0, shares, 4},
        {2.0f, 0, 5, 1, 0, shares, 4},
        // The king and the versus story walk the shares: 0.1, 0.25, 0.4, 0.25, 0.25.
        {0.05f, 3, 5, 1, 0, shares, 0},
        {0.1f, 3, 5, 1, 0, shares, 1},
        {0.34f, 4, 5, 1, 0, shares, 1},
        {0.36f, 3, 5, 1, 0, shares, 2},
        {0.74f, 3, 5, 1, 0, shares, 2},
        {0.76f, 3, 5, 1, 0, shares, 3},
        {1.0f, 4, 5, 1, 0, shares, 4},
        // "palStart" offsets every step.
        {0.5f, 0, 5, 1, 3, shares, 5},
        // No step beyond the first: always 0.
        {0.7f, 3, 1, 1, 0, even, 0},
        {0.7f, 0, 1, 1, 0, even, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Env::ComputeStep(c.t, c.kind, c.palCount, c.first, c.pauses, c.palStart), c.step)
            << "t " << c.t << " kind " << c.kind;
    }
    char name[96];
    Env::FormatPaletteName(name, sizeof(name), Env::GetKind(3).pages[0].paletteFormat, 7);
    EXPECT_STREQ(name, "palettes/storyBookZova/scene1_07.png");
    Env::FormatPaletteName(name, sizeof(name), Env::GetKind(2).pages[4].paletteFormat, 21);
    EXPECT_STREQ(name, "palettes/storyBookDevedid/storyBook_Devedid5_21.png");
}

TEST(StorybookIntroEnvTables, PauseSharesDivideNothingWhenNoStepIsLeft) {
    // Every step given: nothing is divided, the given values stay.
    f32 all[Env::kPauseCount] = {0.5f, 0.5f};
    bool allGiven[Env::kPauseCount] = {true, true};
    Env::SharePauses(all, allGiven, 1);
    EXPECT_FLOAT_EQ(all[0], 0.5f);
    EXPECT_FLOAT_EQ(all[1], 0.5f);
    // palCount equal to the first number: one step and nothing to share.
    f32 none[Env::kPauseCount] = {};
    bool noneGiven[Env::kPauseCount] = {};
    Env::SharePauses(none, noneGiven, 0);
    EXPECT_FLOAT_EQ(none[0], 0.0f);
    // More steps than the table holds stop at its end.
    f32 many[Env::kPauseCount] = {};
    bool manyGiven[Env::kPauseCount] = {};
    Env::SharePauses(many, manyGiven, 300);
    EXPECT_FLOAT_EQ(many[Env::kPauseCount - 1], 1.0f / 300.0f);
}

TEST(StorybookIntroEnvTables, LightByPageAndFade) {
    const struct {
        int32 kind, page;
        f32 f;
        uint32 colour;
    } cases[] = {
        {3, 0, 1.0f, 0xFFFFFF00u},
        {3, 0, 0.5f, 0xFF7F7F00u},
        {0, 0, 0.0f, 0xFF0C0600u},  // clamped to 0.05
        {0, 1, 2.0f, 0xFF004D68u},  // clamped to 1
        {4, 5, 1.0f, 0xFFFFFFFFu},
        // The reaper's sixth page doubles f: at 0.5 it shows its own colour.
        {2, 5, 0.5f, 0xFFD5F85Au},
        {2, 5, 0.25f, 0xFF6A7C2Du},
        // Past 1 it ramps toward blue with alpha 0: g 0.05 at the start, 1 at the end.
        {2, 5, 0.5f + 0.025f, 0x00D7EC56u},
        {2, 5, 1.0f, 0x00FF0000u},
        // Other reaper pages do not ramp.
        {2, 4, 0.75f, 0xFFBF0000u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Env::GetLightColour(c.kind, c.page, c.f), c.colour) << c.kind << " " << c.page << " " << c.f;
    }
    // A hero type outside the stories reads the first hero's pages.
    EXPECT_EQ(Env::GetKind(9).pages, Env::GetKind(0).pages);
    EXPECT_EQ(Env::GetKind(-1).suffix, Env::GetKind(0).suffix);
}

TEST_F(StorybookIntroEnvTest, EveryStoryPlaysSevenPagesIntoItsNextState) {
    const struct {
        uint32 hero;
        int32 state;
        int32 next;
        int32 kind;
    } cases[] = {
        {0, GAMESTATE_MENU_STORYBOOK, GAMESTATE_PLAINS, 0},
        {1, GAMESTATE_MENU_STORYBOOK, GAMESTATE_PLAINS, 1},
        {2, GAMESTATE_MENU_STORYBOOK, GAMESTATE_PLAINS, 2},
        {3, GAMESTATE_MENU_STORYBOOK, GAMESTATE_ZVK_WORLD1_PLAINS_1, 3},
        {0, GAMESTATE_BATTLE_STORY_INTRO, GAMESTATE_BATTLE_STORYCHAR_INTRO, 4},
        {7, GAMESTATE_MENU_STORYBOOK, GAMESTATE_PLAINS, 0},
    };
    for (const auto& c : cases) {
        Env* env = Open(c.hero, c.state);
        ASSERT_NE(env, nullptr) << c.hero;
        EXPECT_EQ(env->GetKindIndex(), c.kind);
        // The level after it is the first hero's too, which a slot of no hero cannot enter.
        if (c.hero > 3) g_saveSlot.uPlayerType = 0;
        EXPECT_GT(env->GetPaletteCount(), 0);
        EXPECT_GE(env->GetCommonAnimCount(), 1) << "the backdrop of story.pak";
        const std::vector<PageSeen> pages = RunPages(c.state, 3000);
        ASSERT_EQ(pages.size(), 7u) << c.hero << " " << c.state;
        for (size_t p = 0; p < pages.size(); ++p) {
            EXPECT_TRUE(pages[p].captionShown);
            EXPECT_NE(pages[p].caption.find("Page " + std::to_string(p + 1) + " of the tale"), std::string::npos)
                << pages[p].caption;
        }
        RunUntil(c.next, 120, kFrame);
        EXPECT_EQ(tbGameFlow::GetState(), c.next) << c.hero;
        EXPECT_FALSE(m_log.Contains("CAN't FIND")) << m_log.Text();
        EXPECT_FALSE(m_log.Contains("has no \"defaultPal\"")) << "every bundle names its palette\n" << m_log.Text();
        m_log.Clear();
    }
}

TEST_F(StorybookIntroEnvTest, KingPagesReadTheirTimingsLayersAndShares) {
    Env* env = Open(3);
    ASSERT_NE(env, nullptr);
    // The first page's fade-in: its own timings and the shares of its two given pauses.
    Step();
    Step();
    ASSERT_EQ(env->GetPage(), 0);
    EXPECT_FLOAT_EQ(env->GetTimeIntro(), 0.8f);
    EXPECT_FLOAT_EQ(env->GetTimeIdle(), 1.2f);
    EXPECT_FLOAT_EQ(env->GetTimeOutro(), 0.6f);
    EXPECT_FLOAT_EQ(env->GetTextIntro(), 0.8f) << "the caption starts with the fade-in's end";
    EXPECT_FLOAT_EQ(env->GetPauses()[0], 0.1f);
    EXPECT_FLOAT_EQ(env->GetPauses()[2], 0.4f);
    EXPECT_FLOAT_EQ(env->GetPauses()[1], 0.25f);
    EXPECT_EQ(env->GetLayerCount(), 3);
    EXPECT_FALSE(env->GetLayer(0)->IsVisible()) << "step 0 hides the layers";
    EXPECT_FALSE(env->GetLayer(3)->IsVisible());
    const std::vector<PageSeen> pages = RunPages(GAMESTATE_MENU_STORYBOOK, 3000);
    ASSERT_EQ(pages.size(), 7u);
    EXPECT_EQ(pages[1].layers, 7) << "the second page has a frame for every layer";
    EXPECT_FLOAT_EQ(pages[1].timeIdle, 1.6f) << "the king's own hold time wins over the plain one";
    EXPECT_EQ(pages[0].layers, 3);
}

TEST_F(StorybookIntroEnvTest, FewerFramesHideTheRestAndTheFadeStepsThroughNamedPalettes) {
    Env* env = Open(0);
    ASSERT_NE(env, nullptr);
    // The first hero's fourth page has two frames.
    for (int32 i = 0; i < 3000 && env->GetPage() < 3; ++i) Step();
    ASSERT_EQ(env->GetPage(), 3);
    for (int32 i = 0; i < 600 && env->GetPageState() != Env::kState_Hold; ++i) Step();
    EXPECT_EQ(env->GetLayerCount(), 2);
    EXPECT_TRUE(env->GetLayer(0)->IsVisible());
    EXPECT_TRUE(env->GetLayer(1)->IsVisible());
    for (int32 i = 2; i < Env::kLayerCount; ++i) EXPECT_FALSE(env->GetLayer(i)->IsVisible()) << i;
    EXPECT_EQ(env->GetLastStep(), 4) << "the hold shows the last step of the fade-in";
    EXPECT_EQ(env->GetAppliedPalette(), env->FindPalette("palettes/storyBook/storyBook4_05.png"));
    EXPECT_NE(env->GetAppliedPalette(), nullptr);
    // The fade-out goes on from there.
    for (int32 i = 0; i < 600 && env->GetPageState() != Env::kState_PageOut; ++i) Step();
    for (int32 i = 0; i < 6; ++i) Step();
    EXPECT_GT(env->GetLastStep(), 4);
    m_log.Clear();
    EXPECT_EQ(env->FindPalette("palettes/none_01.png"), nullptr);
    EXPECT_TRUE(m_log.Contains(" UH OH, CAN't FIND palettes/none_01.png\n"));
}

TEST_F(StorybookIntroEnvTest, ReapersFifthPageCyclesItsFourPalettes) {
    Env* env = Open(2);
    ASSERT_NE(env, nullptr);
    for (int32 i = 0; i < 3000 && env->GetPage() < 4; ++i) Step();
    ASSERT_EQ(env->GetPage(), 4);
    for (int32 i = 0; i < 600 && env->GetPageState() != Env::kState_Hold; ++i) Step();
    std::vector<int32> seen;
    for (int32 i = 0; i < 600 && env->GetPageState() == Env::kState_Hold; ++i) {
        if (seen.empty() || seen.back() != env->GetCycleIndex()) seen.push_back(env->GetCycleIndex());
        Step();
    }
    ASSERT_GE(seen.size(), 2u) << "the hold of 0.3 s cycles at least once";
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 4);
    EXPECT_EQ(
        env->GetAppliedPalette(),
        env->FindPalette(
            ("palettes/storyBookDevedid/storyBook_Devedid5_" + std::to_string(18 + seen.back()) + ".png").c_str()));
}

TEST_F(StorybookIntroEnvTest, TheFightersTaleNamesItsSkipKeyUnaskedAndTheHeroesWaitForAPress) {
    for (const int32 state : {GAMESTATE_BATTLE_STORY_INTRO, GAMESTATE_MENU_STORYBOOK}) {
        Env* env = Open(0, state);
        ASSERT_NE(env, nullptr) << state;
        for (int32 i = 0; i < 60; ++i) Step();
        ASSERT_TRUE(env->GetSkip().m_enabled) << state;
        const tbTextComponent* prompt = env->GetSkip().GetText();
        ASSERT_NE(prompt, nullptr);
        const bool fighters = state == GAMESTATE_BATTLE_STORY_INTRO;
        EXPECT_EQ(prompt->IsVisible(), fighters) << state;
        if (!fighters) continue;
        EXPECT_NE(std::string(prompt->GetText()).find("menuaction=start"), std::string::npos) << prompt->GetText();
        // Still up well past the time a press would have kept it.
        for (int32 i = 0; i < 240; ++i) Step();
        EXPECT_TRUE(prompt->IsVisible());
        EXPECT_GT(env->GetSkip().GetOpacity(), 0.99f);
    }
}

TEST_F(StorybookIntroEnvTest, SkipWaitsHalfASecondAndStillEndsDuringTheLastFadeOut) {
    Env* env = Open(3);
    ASSERT_NE(env, nullptr);
    // Start twice (show, then skip) within the first half second: ignored.
    Step(SDL_SCANCODE_RETURN);
    Step();
    Step(SDL_SCANCODE_RETURN);
    Step();
    EXPECT_FALSE(env->GetSkip().m_enabled);
    EXPECT_NE(env->GetPageState(), Env::kState_End);
    for (int32 i = 0; i < 40; ++i) Step();
    EXPECT_TRUE(env->GetSkip().m_enabled);
    Step(SDL_SCANCODE_RETURN);
    Step();
    Step(SDL_SCANCODE_RETURN);
    for (int32 i = 0; i < 3 && env->GetPageState() != Env::kState_End; ++i) Step();
    EXPECT_EQ(env->GetPageState(), Env::kState_End);
    EXPECT_FALSE(env->GetSkip().m_enabled);
    RunUntil(GAMESTATE_ZVK_WORLD1_PLAINS_1, 120, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_ZVK_WORLD1_PLAINS_1);

    // During the last page's fade-out.
    env = Open(0);
    ASSERT_NE(env, nullptr);
    for (int32 i = 0; i < 3000 && !(env->GetPage() == 6 && env->GetPageState() == Env::kState_PageOut); ++i) Step();
    ASSERT_EQ(env->GetPageState(), Env::kState_PageOut);
    Step(SDL_SCANCODE_RETURN);
    Step();
    Step(SDL_SCANCODE_RETURN);
    for (int32 i = 0; i < 3 && env->GetPageState() != Env::kState_End; ++i) Step();
    EXPECT_EQ(env->GetPageState(), Env::kState_End);
    RunUntil(GAMESTATE_PLAINS, 120, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_PLAINS);
}

TEST_F(StorybookIntroEnvTest, DamagedArchivesFallBackAndStillPlayIntoTheLevel) {
    // A "story.pak" of 260 palettes, a backdrop without "defaultPal" and a first page without a
    // caption whose times are zero or less.
    using Node = tbAnbBundleWriter::Node;
    tbPakWriter pak;
    std::vector<tbAnimListWriter::Entry> listed;
    std::string error;
    const std::vector<uint8> png = tbFontBuilder::EncodePng(4, 1, {0xFF000000u, 0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u});
    for (int32 i = 0; i < 260; ++i) {
        const std::string name = "palettes/fixture/p" + std::to_string(i) + ".png";
        ASSERT_TRUE(pak.AddFile(name, png, true, &error)) << error;
        listed.push_back({name, 0});
    }
    tbAnbBundleWriter backdrop;
    const int32 dot = backdrop.AddFrame(tbAnbBundleWriter::SolidPicture(4, 4, 0xFF000001u), -2.0f, -2.0f);
    backdrop.AddSequenceFrame(backdrop.AddSequence("storybook"), dot, 1.0f);
    ASSERT_TRUE(pak.AddFile("menus/fixtureBackdrop.anb", backdrop.Build(), true, &error)) << error;
    listed.push_back({"menus/fixtureBackdrop.anb", 1});
    tbAnbBundleWriter page;
    const int32 frame = page.AddFrame(tbAnbBundleWriter::SolidPicture(8, 8, 0xFF000001u), -4.0f, -4.0f);
    page.AddSequenceFrame(page.AddSequence("storybook"), frame, 1.0f);
    page.AddFrameNode(frame, Node::String("palCount", "3"));
    page.AddFrameNode(frame, Node::String("time_intro", "0"));
    page.AddFrameNode(frame, Node::String("text_fade", "-1"));
    page.AddFrameNode(frame, Node::String("time_idle", "0.1"));
    page.AddFrameNode(frame, Node::String("time_outro", "-2"));
    ASSERT_TRUE(pak.AddFile("menus/storybook_1.anb", page.Build(), true, &error)) << error;
    ASSERT_TRUE(pak.AddAnimList(listed, &error)) << error;
    ASSERT_TRUE(pak.WriteFile(m_gl.Folder().File("story.pak"), &error)) << error;

    Env* env = Open(0);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->GetPaletteCount(), Env::kPaletteCount - 1);
    EXPECT_TRUE(m_log.Contains("more than 254 palettes")) << m_log.Text();
    EXPECT_TRUE(m_log.Contains("has no \"defaultPal\""));
    EXPECT_EQ(env->GetAnim(0)->GetRenderObject().m_palette, nullptr);
    for (int32 i = 0; i < 3 && env->GetPageState() != Env::kState_PageIn; ++i) Step();
    ASSERT_EQ(env->GetPage(), 0);
    EXPECT_STREQ(env->GetCaption()->GetText(), "");
    EXPECT_TRUE(m_log.Contains("has no \"text_string\""));
    EXPECT_TRUE(m_log.Contains(" UH OH, CAN't FIND palettes/storyBook/storyBook1_0"));
    // Times of zero or less are done at once: the page is held within a few frames and gone soon after.
    for (int32 i = 0; i < 4 && env->GetPageState() == Env::kState_PageIn; ++i) Step();
    EXPECT_EQ(env->GetPageState(), Env::kState_Hold);
    for (int32 i = 0; i < 12 && env->GetPage() == 0; ++i) Step();
    EXPECT_EQ(env->GetPage(), 1);
    RunUntil(GAMESTATE_PLAINS, 3000, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_PLAINS);
}

}  // namespace StorybookIntroEnvTests
