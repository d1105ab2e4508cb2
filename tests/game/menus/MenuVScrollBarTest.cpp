// The scroll bar's segments and slider over the sample art, vertical and horizontal.
#include <gtest/gtest.h>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "menus/MenuVScrollBar.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"
#include "tbTestFrame.h"

namespace MenuVScrollBarTests {

namespace {}  // namespace

TEST(MenuVScrollBarTest, SegmentsAndSliderFollowTheFraction) {
    MenuTestScope scope;
    ASSERT_TRUE(scope.Ok()) << scope.Error();
    tbEnv env;
    MenuVScrollBar* vertical = new MenuVScrollBar(&env, &passMenu, 5.7f);
    MenuVScrollBar* horizontal = new MenuVScrollBar(&env, &passMenu, 3.0f, MenuVScrollBar::kHorizontal);
    env.AddActor(vertical);
    env.AddActor(horizontal);
    ASSERT_EQ(vertical->GetSegmentCount(), 5);
    EXPECT_FLOAT_EQ(vertical->GetSegment(3)->GetOffset().y, -1.6f * 3);
    EXPECT_FLOAT_EQ(vertical->GetSegment(3)->GetAngle(), 1.5707964f);
    EXPECT_FLOAT_EQ(horizontal->GetSegment(2)->GetOffset().x, 1.6f * 2);
    EXPECT_FLOAT_EQ(horizontal->GetSegment(2)->GetAngle(), 0.0f);
    EXPECT_TRUE(vertical->GetSlider()->IsPlaying("slider"));
    EXPECT_TRUE(vertical->GetSegment(0)->IsPlaying("slider_back"));
    const struct {
        f32 fraction, vertical, horizontal;
    } cases[] = {{0.0f, 1.5f, -0.1f}, {0.5f, 1.5f - 4.0f, 2.3f}, {1.0f, 1.5f - 8.0f, 4.7f}};
    for (const auto& c : cases) {
        vertical->SetScrollFraction(c.fraction);
        horizontal->SetScrollFractionH(c.fraction);
        EXPECT_FLOAT_EQ(vertical->GetSlider()->GetOffset().y, c.vertical) << c.fraction;
        EXPECT_FLOAT_EQ(horizontal->GetSlider()->GetOffset().x, c.horizontal) << c.fraction;
    }
    vertical->GetTransform().SetPosition(tbVector3(10.0f, 2.0f, 0.0f));
    vertical->Update(kFrame);
    EXPECT_FLOAT_EQ(vertical->GetSegment(1)->GetPosition().y, 2.0f - 1.6f);
    vertical->SetVisible(false);
    for (int32 i = 0; i < 5; ++i) EXPECT_FALSE(vertical->GetSegment(i)->IsVisible());
    EXPECT_FALSE(vertical->GetSlider()->IsVisible());
}

}  // namespace MenuVScrollBarTests
