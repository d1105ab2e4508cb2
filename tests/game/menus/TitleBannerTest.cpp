// The blinking banner: its timeline, literal and keyed texts, the intro line and SetText's
// checked formats.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MenuTestScope.h"
#include "framework/SessionManager.h"
#include "framework/gkEnvBanner.h"
#include "menus/TitleBanner.h"
#include "text/tbTextComponent.h"

namespace TitleBannerTests {

namespace {

class TitleBannerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(TitleBannerTest, BlinksTwentySixFramesOnAndTwentyFourOffUntilItsDurationPasses) {
    // Frames next to the edges of the phases are left out: the clock is a float sum.
    TitleBanner banner("Hello", true);
    const struct {
        int32 frame;
        bool shown;
    } timeline[] = {{1, true}, {24, true}, {28, false}, {48, false}, {52, true}, {74, true}, {78, false}};
    int32 frame = 0;
    for (const auto& t : timeline) {
        while (frame < t.frame) {
            banner.Update(1.0f / 60.0f);
            ++frame;
        }
        EXPECT_EQ(banner.IsShown(), t.shown) << t.frame;
    }
    EXPECT_FALSE(banner.IsFinished());
    while (frame < 150) {
        banner.Update(1.0f / 60.0f);
        ++frame;
    }
    EXPECT_FALSE(banner.IsFinished()) << "2.5 s exactly";
    banner.Update(1.0f / 60.0f);
    EXPECT_TRUE(banner.IsFinished());

    TitleBanner still("Still", true);
    still.SetBlink(false);
    for (int32 i = 0; i < 400; ++i) still.Update(1.0f / 60.0f);
    EXPECT_FALSE(still.IsFinished()) << "no blink, no time";
}

TEST_F(TitleBannerTest, TextsAreCopiedBoundedAndFormatsChecked) {
    TitleBanner empty(nullptr, false);
    EXPECT_STREQ(empty.GetTitle(), "");
    const std::string longText(300, 'a');
    TitleBanner literal(longText.c_str(), true);
    EXPECT_EQ(std::strlen(literal.GetTitle()), size_t(TitleBanner::kTextLength - 1));
    TitleBanner keyed("defaultName_zova", false);
    EXPECT_STREQ(keyed.GetTitle(), "DORO");

    keyed.SetText("coop_2p_join", 2, 2);
    EXPECT_STREQ(keyed.GetTitle(), "Player 2: hold <b menuaction=selectMenu></b> to join as player 2");
    keyed.SetText("coop_2p_join", "two");
    EXPECT_STREQ(keyed.GetTitle(), "Player %i: hold <b menuaction=selectMenu></b> to join as player %i");
}

TEST_F(TitleBannerTest, TheLevelIntroPicksALineOfTheCampaign) {
    TitleBanner intro;
    EXPECT_TRUE(intro.IsLevelTitle());
    EXPECT_EQ(std::string(intro.GetTitle()).rfind("Stage ", 0), 0u) << intro.GetTitle();
    EXPECT_NE(std::string(intro.GetTitle()).find("Gorvin"), std::string::npos) << intro.GetTitle();
    EXPECT_FLOAT_EQ(intro.GetDuration(), TitleBanner::kDuration);
}

TEST_F(TitleBannerTest, TheReapersHeldIntroWaitsForItsReleaseButNotForever) {
    const int32 hero = g_sessionManager.GetPlayerHero(0);
    g_sessionManager.SetPlayerHero(0, 2);
    for (bool released : {true, false}) {
        TitleBanner intro;
        ASSERT_TRUE(intro.IsHeld());
        EXPECT_FLOAT_EQ(intro.GetDuration(), TitleBanner::kHeldDuration);
        for (int32 i = 0; i < 60; ++i) intro.Update(MenuTestScope::kStep);
        EXPECT_TRUE(intro.IsHeld());
        EXPECT_FLOAT_EQ(intro.GetElapsed(), 0.0f);
        gkEnvBanner& asScreenSees = intro;
        if (released) asScreenSees.Release();
        int32 frames = 0;
        while (!intro.IsFinished() && frames < 600) {
            intro.Update(MenuTestScope::kStep);
            ++frames;
        }
        EXPECT_TRUE(intro.IsFinished()) << released;
        // Released at once it runs its 5/3 s; unreleased it waits out the bound first.
        const int32 expected = released ? 101 : int32((TitleBanner::kMaxHeldTime - 1.0f) * 60.0f) + 101;
        EXPECT_NEAR(frames, expected, 3) << released;
    }
    g_sessionManager.SetPlayerHero(0, hero);
}

}  // namespace TitleBannerTests
