// The blinking cursor over the sample art: gliding, the far-parked jump, the blink and its
// restart on a selection.
#include <gtest/gtest.h>

#include <vector>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "menus/BlinkingCursor.h"
#include "render/tbRenderPass.h"
#include "tbTestFrame.h"

namespace BlinkingCursorTests {

namespace {

class BlinkingCursorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(BlinkingCursorTest, GlidesInThreeQuarterTenthsButJumpsFromFarAway) {
    BlinkingCursor cursor(&passMenu, "menus/cursors.anb", "selectionFrame", -1);
    EXPECT_TRUE(cursor.GetAnim()->IsPlaying("selectionFrame"));
    cursor.MoveTo(tbVector3(0.0f, 0.0f, 0.0f), true);
    cursor.MoveTo(tbVector3(4.0f, 2.0f, 0.0f), false);
    std::vector<f32> xs;
    for (int32 i = 0; i < 6; ++i) {
        cursor.Update(kFrame);
        xs.push_back(cursor.GetPosition().x);
    }
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);
    EXPECT_GT(xs[0], 0.0f);
    EXPECT_LT(xs[3], 4.0f) << "still on its way after four frames";
    EXPECT_FLOAT_EQ(xs[4], 4.0f) << "there after 0.075 s";
    EXPECT_FALSE(cursor.IsGliding());

    // Parked off screen it jumps to its first place instead of gliding across.
    cursor.MoveTo(tbVector3(0.0f, -100.0f, 0.0f), true);
    cursor.MoveTo(tbVector3(1.0f, 3.0f, 0.0f), false);
    EXPECT_FALSE(cursor.IsGliding());
    EXPECT_EQ(cursor.GetPosition(), tbVector3(1.0f, 3.0f, 0.0f));

    // A new end while gliding changes the goal; while idle it jumps there.
    cursor.MoveTo(tbVector3(5.0f, 3.0f, 0.0f), false);
    cursor.SetTarget(tbVector3(-5.0f, 3.0f, 0.0f));
    for (int32 i = 0; i < 6; ++i) cursor.Update(kFrame);
    EXPECT_FLOAT_EQ(cursor.GetPosition().x, -5.0f);
    cursor.SetTarget(tbVector3(2.0f, 2.0f, 0.0f));
    EXPECT_EQ(cursor.GetPosition(), tbVector3(2.0f, 2.0f, 0.0f));
}

TEST_F(BlinkingCursorTest, BlinksAndASelectionRestartsOrForcesTheBlink) {
    BlinkingCursor cursor(&passMenu, "menus/cursors.anb", "selectionFrame", -1);
    cursor.m_moveSound = 72;
    // 30 frames shown, 30 hidden.
    std::vector<bool> shown;
    for (int32 i = 0; i < 61; ++i) {
        cursor.Update(kFrame);
        shown.push_back(cursor.IsAnimVisible());
    }
    EXPECT_TRUE(shown[0]);
    EXPECT_TRUE(shown[28]);
    EXPECT_FALSE(shown[31]);
    EXPECT_FALSE(shown[58]);
    EXPECT_TRUE(shown[60]);

    // In the hidden half: a selection restarts the blink, so it shows at once.
    cursor.SetBlinkTime(0.75f);
    cursor.Update(0.0f);
    ASSERT_FALSE(cursor.IsAnimVisible());
    cursor.OnSelectionChanged(nullptr, false);
    EXPECT_EQ(cursor.GetBlinkTime(), 0.0f);
    cursor.Update(kFrame);
    EXPECT_TRUE(cursor.IsAnimVisible());
    EXPECT_EQ(m_scope.TakeSounds(), (std::vector<MenuTestScope::Sound>{{72, 0}}));

    // Without the restart the time runs on, but it shows until its blink turns on again.
    cursor.m_restartOnMove = false;
    cursor.SetBlinkTime(0.75f);
    cursor.Update(0.0f);
    cursor.OnSelectionChanged(nullptr, true);
    EXPECT_TRUE(m_scope.TakeSounds().empty()) << "a silent selection";
    std::vector<bool> forced;
    for (int32 i = 0; i < 40; ++i) {
        cursor.Update(kFrame);
        forced.push_back(cursor.IsAnimVisible());
    }
    for (bool on : forced) EXPECT_TRUE(on);
    // 0.75 s + 40 frames is frame 85 of the blink; ten more reach its hidden half again.
    for (int32 i = 0; i < 10; ++i) cursor.Update(kFrame);
    EXPECT_FALSE(cursor.IsAnimVisible()) << "the regular blink again";

    cursor.SetVisible(false);
    cursor.Update(kFrame);
    EXPECT_FALSE(cursor.IsAnimVisible());
    EXPECT_FALSE(cursor.IsVisible());
}

}  // namespace BlinkingCursorTests
