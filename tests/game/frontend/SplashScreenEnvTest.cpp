// The splash screen over the sample data: where it leads, the jingle's single play and the
// sparkles' first firing.
#include <gtest/gtest.h>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "frontend/SplashScreenEnv.h"
#include "frontend/TitleMenuBattle.h"
#include "frontend/TitleMenuEnv.h"
#include "tbTestFrame.h"

namespace SplashScreenEnvTests {

namespace {

using SplashScreenEnvTest = SampleGameTest;

void Frames(int32 frames) {
    for (int32 i = 0; i < frames; ++i) tbGameFlow::Update(kFrame);
}

}  // namespace

TEST_F(SplashScreenEnvTest, LeadsToTheTitleOrBackToTheVersusTitle) {
    const struct {
        int32 before;
        int32 next;
    } cases[] = {{GAMESTATE_MENU_CALIBRATE, GAMESTATE_MENU_TITLE}, {GAMESTATE_BATTLE_TITLE, GAMESTATE_BATTLE_TITLE}};
    for (const auto& c : cases) {
        Enter(c.before, 60, kFrame);
        Enter(GAMESTATE_MENU_SPLASH, 60, kFrame);
        SplashScreenEnv* splash = CurrentScreen<SplashScreenEnv>();
        ASSERT_NE(splash, nullptr) << c.before;
        EXPECT_EQ(SplashScreenEnv::GetNextState(), c.next) << c.before;
        RunUntil(c.next, 400, kFrame);
        EXPECT_EQ(tbGameFlow::GetState(), c.next) << c.before;
    }
    EXPECT_NE(CurrentScreen<TitleMenuBattle>(), nullptr);
}

TEST_F(SplashScreenEnvTest, JinglePlaysOnceAndSparklesFireAfterTheirHiddenPlay) {
    Enter(GAMESTATE_MENU_SPLASH, 60, kFrame);
    SplashScreenEnv* splash = CurrentScreen<SplashScreenEnv>();
    ASSERT_NE(splash, nullptr);
    EXPECT_LT(splash->GetTime(), SplashScreenEnv::kJingleTime + 0.05f);
    for (int32 k = 0; k < SplashScreenEnv::kSparkleCount; ++k) {
        EXPECT_FALSE(splash->GetSparkle(k)->IsVisible()) << k;
        EXPECT_GT(splash->GetSparkleTimer(k), 0.0f) << k;
    }
    int32 fired[SplashScreenEnv::kSparkleCount] = {};
    f32 firstAt[SplashScreenEnv::kSparkleCount] = {};
    for (int32 frame = 0; frame < 220 && tbGameFlow::GetState() == GAMESTATE_MENU_SPLASH; ++frame) {
        Frames(1);
        splash = CurrentScreen<SplashScreenEnv>();
        if (!splash) break;
        if (splash->GetTime() > SplashScreenEnv::kJingleTime + kFrame) {
            EXPECT_TRUE(splash->HasPlayedJingle());
        }
        for (int32 k = 0; k < SplashScreenEnv::kSparkleCount; ++k) {
            // A fired sparkle waits eight seconds or more: longer than the screen lives.
            if (splash->GetSparkleTimer(k) > 7.9f && fired[k]++ == 0) firstAt[k] = splash->GetTime();
        }
    }
    for (int32 k = 0; k < SplashScreenEnv::kSparkleCount; ++k) {
        EXPECT_EQ(fired[k] > 0, true) << k;
        if (k > 0) {
            EXPECT_NEAR(firstAt[k] - firstAt[k - 1], 0.13f, 2.5f * kFrame) << k;
        }
    }
    EXPECT_GT(firstAt[0], 0.5f);
    EXPECT_LT(firstAt[SplashScreenEnv::kSparkleCount - 1], 2.2f);
}

}  // namespace SplashScreenEnvTests
