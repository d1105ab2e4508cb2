// The corner cursor over the sample art: its three styles, the pulse, and the brackets on a
// menu layout whose selection is moved by keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "framework/CornerCursor.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuImplementor.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "tbTestFrame.h"

namespace CornerCursorTests {

namespace {

using Corner = CornerCursor::Corner;

const char* kLayout = R"(
page main
item name=short id=1 down=2 text=a x=0 y=50 flags=1
item name=long id=2 up=1 down=3 text="a long entry" x=0 y=0 flags=1
item name=glyph id=3 up=2 anim=menus/buttons_keyboard.anb animName=ARROW_UP x=-50 y=-60
)";

class CornerCursorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }
    /// Where a corner is drawn relative to the cursor.
    static tbVector3 Spread(const CornerCursor& cursor, int32 corner) {
        return cursor.GetCorner(corner)->GetPosition() - cursor.GetPosition();
    }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(CornerCursorTest, EachStyleBuildsItsFourCorners) {
    const struct {
        int32 style;
        const char* bundle;
        const char* sequences[4];
        uint32 follow;
        f32 angles[4];
    } cases[] = {
        {0, "menus/cornerCursor.anb", {"cursor_LL", "cursor_LR", "cursor_UL", "cursor_UR"}, 5, {0, 0, 0, 0}},
        {1,
         "menus/inventoryZova.anb",
         {"cursor", "cursor", "cursor", "cursor"},
         1,
         {1.5707964f, 3.1415927f, 0, -1.5707964f}},
        {2,
         "menus/cornerCursorBlackAndWhite.anb",
         {"cursor_LL", "cursor_LR", "cursor_UL", "cursor_UR"},
         5,
         {0, 0, 0, 0}},
        {9, "menus/cornerCursor.anb", {"cursor_LL", "cursor_LR", "cursor_UL", "cursor_UR"}, 5, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        CornerCursor cursor(c.style);
        for (int32 i = 0; i < CornerCursor::kCornerCount; ++i) {
            const tbAnimComponent* corner = cursor.GetCorner(i);
            ASSERT_NE(corner, nullptr);
            EXPECT_TRUE(corner->IsFrameSet(c.bundle)) << c.style << " " << i;
            EXPECT_TRUE(corner->IsPlaying(c.sequences[i])) << c.style << " " << i;
            EXPECT_EQ(corner->GetFollowFlags(), c.follow);
            EXPECT_FLOAT_EQ(corner->GetAngle(), c.angles[i]);
            EXPECT_EQ(corner->GetRenderPass(), &passMenu);
        }
    }
}

TEST_F(CornerCursorTest, BracketsSpreadByStyleAndPulseForFrames51To99) {
    const tbVector3 half(2.0f, 1.0f, 1.0f);
    const struct {
        int32 style;
        f32 frame;  // of m_time
        bool noPulse;
        bool pulse;
        tbVector3 lowerLeft, upperRight;
    } cases[] = {
        {0, 0, false, false, {-2.0f, -1.2f, 0}, {2.0f, 0.8f, 0}},
        {0, 50, false, false, {-2.0f, -1.2f, 0}, {2.0f, 0.8f, 0}},
        {0, 51, false, true, {-2.1f, -1.3f, 0}, {2.1f, 0.9f, 0}},
        {0, 99, false, true, {-2.1f, -1.3f, 0}, {2.1f, 0.9f, 0}},
        {0, 100, false, false, {-2.0f, -1.2f, 0}, {2.0f, 0.8f, 0}},
        {0, 151, false, true, {-2.1f, -1.3f, 0}, {2.1f, 0.9f, 0}},
        {0, 60, true, false, {-2.0f, -1.2f, 0}, {2.0f, 0.8f, 0}},
        // Black and white: the spread is 0.6 x 0.9 and the lower corners sit 0.1 higher.
        {2, 0, false, false, {-1.2f, -1.2f * 0.9f + 0.1f, 0}, {1.2f, 0.8f * 0.9f, 0}},
        // The king's style sits 0.35 higher.
        {1, 0, false, false, {-2.0f, -1.2f + 0.35f, 0}, {2.0f, 0.8f + 0.35f, 0}},
    };
    for (const auto& c : cases) {
        CornerCursor cursor(c.style);
        cursor.SetPosition(tbVector3(3.0f, 4.0f, 0.0f));
        cursor.SetHalfSize(half);
        cursor.m_noPulse = c.noPulse;
        cursor.m_time = (c.frame + 0.5f) / 60.0f;
        cursor.Update(0.0f);
        EXPECT_EQ(cursor.IsPulseOn(), c.pulse) << c.style << " frame " << c.frame;
        const tbVector3 ll = Spread(cursor, CornerCursor::kCorner_LowerLeft);
        const tbVector3 ur = Spread(cursor, CornerCursor::kCorner_UpperRight);
        EXPECT_NEAR(ll.x, c.lowerLeft.x, 1e-5f) << c.style << " " << c.frame;
        EXPECT_NEAR(ll.y, c.lowerLeft.y, 1e-5f) << c.style << " " << c.frame;
        EXPECT_NEAR(ur.x, c.upperRight.x, 1e-5f) << c.style << " " << c.frame;
        EXPECT_NEAR(ur.y, c.upperRight.y, 1e-5f) << c.style << " " << c.frame;
    }
    // The drawing offset moves all four; a stopped clock keeps the pulse where it is.
    CornerCursor cursor;
    cursor.SetOffset(1.0f, 0.0f, 0.0f);
    cursor.m_timeRunning = false;
    cursor.Update(5.0f);
    EXPECT_EQ(cursor.m_time, 0.0f);
    EXPECT_FLOAT_EQ(Spread(cursor, CornerCursor::kCorner_LowerRight).x, 1.0f + 1.0f);
}

TEST_F(CornerCursorTest, FollowsTheSelectionOfAMenuDrivenByKeys) {
    ASSERT_TRUE(m_scope.WriteLayout("menus/cursorTest.mnb", kLayout)) << m_scope.Error();
    struct Menu : tbMenuImplementor {
    } implementor;
    tbMenuManager menu(&implementor);
    CornerCursor cursor;
    cursor.m_moveSound = 72;
    menu.SetListener(&cursor);
    menu.SetLayout("menus/cursorTest.mnb", nullptr);
    menu.LoadPage("main");
    auto frame = [&] {
        m_scope.Frame();
        menu.Update(kFrame);
        cursor.Update(kFrame);
    };
    auto tap = [&](int32 key) {
        m_scope.Key(key, true);
        frame();
        m_scope.Key(key, false);
        frame();
    };
    auto textOf = [&](uint32 id) { return menu.FindItemById(id)->FindComponent<tbTextComponent>(); };
    EXPECT_TRUE(m_scope.TakeSounds().empty()) << "placed silently on the page";

    // A one-letter entry still gets brackets 0.5 from its centre.
    tbTextComponent* shortText = textOf(1);
    EXPECT_EQ(cursor.GetFollowTarget(), shortText);
    ASSERT_LT(shortText->GetTextWidth(), 1.0f);
    EXPECT_FLOAT_EQ(cursor.GetHalfSize().x, 0.5f);
    EXPECT_FLOAT_EQ(cursor.GetHalfSize().y, std::fmax(shortText->GetLineHeight() * 0.5f, 0.5f));
    // Centred at the top of its line: the bracket centre is half a line below, 0.1 up.
    EXPECT_NEAR(cursor.GetPosition().x, shortText->GetPosition().x, 1e-4f);
    EXPECT_NEAR(cursor.GetPosition().y, shortText->GetPosition().y + 0.1f - shortText->GetLineHeight() * 0.5f, 1e-4f);

    tap(SDL_SCANCODE_DOWN);
    tbTextComponent* longText = textOf(2);
    EXPECT_EQ(cursor.GetFollowTarget(), longText);
    EXPECT_FLOAT_EQ(cursor.GetHalfSize().x, longText->GetTextWidth() * 0.5f);
    EXPECT_EQ(m_scope.TakeSounds(), (std::vector<MenuTestScope::Sound>{{72, 0}}));
    const tbVector3 ll = cursor.GetCorner(CornerCursor::kCorner_LowerLeft)->GetPosition();
    EXPECT_NEAR(ll.x, longText->GetPosition().x - longText->GetTextWidth() * 0.5f, 0.11f);

    // An anim with a collision box is bracketed by the box.
    tap(SDL_SCANCODE_DOWN);
    const tbAnimComponent* glyph = menu.FindItemById(3)->FindComponent<tbAnimComponent>();
    EXPECT_EQ(cursor.GetFollowTarget(), glyph);
    EXPECT_FLOAT_EQ(cursor.GetHalfSize().x, 0.6f);
    EXPECT_FLOAT_EQ(cursor.GetHalfSize().y, 0.6f);
    EXPECT_NEAR(cursor.GetPosition().x, glyph->GetPosition().x + 0.6f, 1e-4f);
    EXPECT_NEAR(cursor.GetPosition().y, glyph->GetPosition().y + 0.6f, 1e-4f);
    tap(SDL_SCANCODE_DOWN);  // no neighbour below: nothing moves, nothing sounds
    EXPECT_EQ(m_scope.TakeSounds().size(), 1u);

    // The page goes: the cursor lets go and the brackets stay where they were.
    const tbVector3 kept = cursor.GetCorner(CornerCursor::kCorner_UpperRight)->GetPosition();
    menu.RemovePage(nullptr);
    EXPECT_EQ(cursor.GetFollowTarget(), nullptr);
    cursor.Update(kFrame);
    EXPECT_NEAR(cursor.GetCorner(CornerCursor::kCorner_UpperRight)->GetPosition().y, kept.y, 0.11f);
    EXPECT_TRUE(m_scope.TakeSounds().empty());

    cursor.SetVisible(false);
    for (int32 i = 0; i < CornerCursor::kCornerCount; ++i) EXPECT_FALSE(cursor.GetCorner(i)->IsVisible());
}

}  // namespace CornerCursorTests
