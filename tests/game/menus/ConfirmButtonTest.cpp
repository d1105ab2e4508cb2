// The touch button over the sample data: its frame and label, presses inside and outside its
// area, and the press sound once.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MenuTestScope.h"
#include "data/tbStringTable.h"
#include "framework/TiledRectAnim.h"
#include "menus/ConfirmButton.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"

namespace ConfirmButtonTests {

namespace {

using Sounds = std::vector<MenuTestScope::Sound>;

::testing::AssertionResult Near(const tbVector3& a, const tbVector3& b) {
    if (std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

class ConfirmButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        m_strings.Load("loctext/menus.stb", 0);
        ASSERT_TRUE(m_strings.IsLoaded());
    }
    void TearDown() override { m_strings.Release(); }
    void Touch(ConfirmButton& button, f32 x, f32 y) {
        m_scope.TouchAt(x, y);
        m_scope.Touch(true);
        m_scope.Frame();
        button.Update(MenuTestScope::kStep);
        m_scope.Touch(false);
        m_scope.Frame();
        button.Update(MenuTestScope::kStep);
    }
    MenuTestScope m_scope;
    tbStringTable m_strings;
};

}  // namespace

TEST_F(ConfirmButtonTest, AFrameOverItsAreaThatOpensRowByRow) {
    ConfirmButton button(&passMenu, 2.0f, 1.0f, 0.5f, &m_strings, "confirm_ok");
    const TiledRectAnim* frame = button.GetFrame();
    EXPECT_EQ(frame->GetType(), 8);
    EXPECT_EQ(frame->GetWidth(), 4);
    EXPECT_EQ(frame->GetHeight(), 2);
    EXPECT_TRUE(frame->HasTileOffsets());
    EXPECT_EQ(frame->m_revealMode, TiledRectAnim::kReveal_GrowRows);
    // It spans x -2 to 4.4 and y 1.8 to -1.4, at its own depth.
    EXPECT_TRUE(Near(frame->GetPosition(), tbVector3(-2.0f, 1.8f, -4.0f)));
    EXPECT_STREQ(button.GetLabel()->GetText(), "OK");
    EXPECT_TRUE(Near(button.GetLabel()->GetPosition(), tbVector3(1.2f, 0.6f, -4.5f)));
    const TouchInputComponent::Region& area = button.GetTouchInput().GetRegions()[0];
    EXPECT_TRUE(Near(area.shape.GetCenterRef(), tbVector3(1.2f, 0.2f, 0.0f)));
    EXPECT_FALSE(area.repeat);
}

TEST_F(ConfirmButtonTest, ATouchInsidePressesItOnceAndHidesIt) {
    ConfirmButton button(&passMenu, 2.0f, 1.0f, 0.0f, &m_strings, "confirm_ok");
    const struct {
        f32 x, y;
        bool inside;
    } touches[] = {{4.5f, 0.0f, false}, {1.0f, -1.5f, false}, {-1.9f, 1.7f, true}};
    for (const auto& t : touches) {
        Touch(button, t.x, t.y);
        EXPECT_EQ(button.IsPressed(), t.inside) << t.x << " " << t.y;
    }
    EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{78, 0}}));
    EXPECT_FALSE(button.GetFrame()->IsVisible());
    EXPECT_FALSE(button.GetLabel()->IsVisible());
    Touch(button, 0.0f, 0.0f);
    EXPECT_TRUE(m_scope.TakeSounds().empty()) << "the sound plays once";

    // Shown again, it stays pressed.
    button.SetVisible(true);
    EXPECT_TRUE(button.GetFrame()->IsVisible());
    EXPECT_TRUE(button.IsPressed());
}

TEST_F(ConfirmButtonTest, HiddenButtonsIgnoreTouchesAndSilentOnesMakeNoSound) {
    ConfirmButton hidden(&passMenu, 0.0f, 0.0f, 0.0f, &m_strings, "confirm_ok");
    hidden.SetVisible(false);
    Touch(hidden, -0.8f, -0.8f);
    EXPECT_FALSE(hidden.IsPressed());

    ConfirmButton silent(&passMenu, 0.0f, 0.0f, 0.0f, &m_strings, "confirm_ok");
    silent.m_pressSound = -1;
    Touch(silent, -0.8f, -0.8f);
    EXPECT_TRUE(silent.IsPressed());
    EXPECT_TRUE(m_scope.TakeSounds().empty());
}

}  // namespace ConfirmButtonTests
