// The arrow cursor over the sample art: the blink, where the arrow sits beside texts and
// boxes, and a menu layout whose selection is moved by keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "menus/ArrowCursor.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuImplementor.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "tbTestFrame.h"

namespace ArrowCursorTests {

namespace {

const char* kLayout = R"(
page main
item name=first id=1 down=2 text=a x=0 y=50 flags=1
item name=second id=2 up=1 down=3 text="a longer entry" x=0 y=20 flags=1
item name=glyph id=3 up=2 anim=menus/buttons_keyboard.anb animName=ARROW_DOWN x=-40 y=-20
)";

class ArrowCursorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(ArrowCursorTest, BlinksFortyFramesOnAndFortyOff) {
    ArrowCursor cursor;
    EXPECT_TRUE(cursor.GetArrow()->IsPlaying(ArrowCursor::kSequence));
    const struct {
        f32 frame;
        bool blink;
        bool shown;
    } cases[] = {{0, true, true},   {39, true, true}, {40, true, false},
                 {79, true, false}, {80, true, true}, {50, false, true}};
    for (const auto& c : cases) {
        cursor.m_blink = c.blink;
        cursor.m_time = (c.frame + 0.5f) / 60.0f;
        cursor.Update(0.0f);
        EXPECT_EQ(cursor.GetArrow()->IsVisible(), c.shown) << c.frame;
    }
    cursor.SetVisible(false);
    cursor.m_time = 0.0f;
    cursor.Update(0.0f);
    EXPECT_FALSE(cursor.GetArrow()->IsVisible()) << "hidden whatever the blink";
    // A selection shows it again and restarts the blink.
    cursor.m_moveOnSelect = false;
    cursor.m_time = 1.0f;
    cursor.OnSelectionChanged(nullptr, true);
    EXPECT_TRUE(cursor.m_visible);
    EXPECT_EQ(cursor.m_time, 0.0f);
}

TEST_F(ArrowCursorTest, SitsLeftOfTheSelectionOfAMenuDrivenByKeys) {
    ASSERT_TRUE(m_scope.WriteLayout("menus/arrowTest.mnb", kLayout)) << m_scope.Error();
    struct Menu : tbMenuImplementor {
    } implementor;
    tbMenuManager menu(&implementor);
    ArrowCursor cursor;
    cursor.m_moveSound = 72;
    cursor.SetFollowTarget(menu.GetRoot(), tbTransformFollowerComponent::kFollow_Position);
    menu.SetListener(&cursor);
    menu.SetLayout("menus/arrowTest.mnb", nullptr);
    menu.LoadPage("main");
    auto tap = [&](int32 key) {
        for (bool down : {true, false}) {
            m_scope.Key(key, down);
            m_scope.Frame();
            menu.Update(kFrame);
            cursor.Update(kFrame);
        }
    };
    auto arrow = [&] { return cursor.GetArrow()->GetPosition(); };
    auto textOf = [&](uint32 id) { return menu.FindItemById(id)->FindComponent<tbTextComponent>(); };

    // Narrow texts keep a half width of 0.5; the arrow is 0.6 further left.
    tbTextComponent* first = textOf(1);
    EXPECT_FLOAT_EQ(cursor.m_halfSize.x, 0.5f);
    EXPECT_NEAR(arrow().x, first->GetPosition().x - 0.5f - 0.6f, 1e-4f);
    const f32 lineHalf = first->GetLineHeight() * 0.5f;
    EXPECT_NEAR(arrow().y, first->GetPosition().y + 0.1f - lineHalf + 0.5f * 0.5f - 0.6f, 1e-4f);
    EXPECT_TRUE(m_scope.TakeSounds().empty());

    tap(SDL_SCANCODE_DOWN);
    tbTextComponent* second = textOf(2);
    const f32 half = second->GetTextWidth() * 0.5f;
    EXPECT_FLOAT_EQ(cursor.m_halfSize.x, half);
    EXPECT_NEAR(arrow().x, second->GetPosition().x - half - 0.6f, 1e-4f);
    EXPECT_EQ(m_scope.TakeSounds(), (std::vector<MenuTestScope::Sound>{{72, 0}}));

    // A box node gives the half size and the centre.
    tap(SDL_SCANCODE_DOWN);
    const tbVector3 glyph = menu.FindItemById(3)->GetVisualPosition();
    EXPECT_FLOAT_EQ(cursor.m_halfSize.x, 0.6f);
    EXPECT_NEAR(arrow().x, glyph.x + 0.6f - 0.6f - 0.6f, 1e-4f);
    EXPECT_NEAR(arrow().y, glyph.y + 0.6f + 0.3f - 0.6f, 1e-4f);
}

}  // namespace ArrowCursorTests
