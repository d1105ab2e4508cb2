// The save summary block: play time and feats as it formats them, and what shows when.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "menus/GameDataDisplay.h"

namespace GameDataDisplayTests {

namespace {

class GameDataDisplayTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(GameDataDisplayTest, PlayTimes) {
    const struct {
        f32 seconds;
        const char* text;
    } cases[] = {{0.0f, "0:00:00"},
                 {59.9f, "0:00:59"},
                 {3661.0f, "1:01:01"},
                 {3596400.0f, "999:00:00"},
                 {3600000.0f + 61.0f, "999:01:01"},
                 {-5.0f, "0:00:00"},
                 {std::numeric_limits<f32>::quiet_NaN(), "0:00:00"},
                 {std::numeric_limits<f32>::infinity(), "0:00:00"}};
    for (const auto& c : cases) {
        char text[32];
        GameDataDisplay::FormatTime(c.seconds, text, sizeof(text));
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
}

TEST_F(GameDataDisplayTest, InitialTextsThenDataThenCaptionAlone) {
    GameDataDisplay display(tbVector3(1.0f, 2.0f, 0.0f));
    EXPECT_STREQ(display.GetTimeText().GetText(), "2:25");
    EXPECT_STREQ(display.GetFeatsText().GetText(), "Feats: 0");
    EXPECT_TRUE(display.GetClock()->IsPlaying(GameDataDisplay::kClockSequence));
    display.SetData(7322.0f, 12000);
    EXPECT_STREQ(display.GetTimeText().GetText(), "2:02:02");
    EXPECT_STREQ(display.GetFeatsText().GetText(), "Feats: 9999");
    display.Hide();
    display.SetCaption("No data");
    display.ShowCaption();
    EXPECT_TRUE(display.GetCaptionText().IsVisible());
    EXPECT_FALSE(display.GetTimeText().IsVisible());
    EXPECT_FALSE(display.GetFeatsText().IsVisible());
    EXPECT_FALSE(display.GetClock()->IsVisible());
}

}  // namespace GameDataDisplayTests
