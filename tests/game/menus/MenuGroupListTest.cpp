// A group list of eight rows in a window of four, on a layout moved by keys: the rows shown,
// the scrolling with its speed-up and input lock, the scroll bar, and the position mode.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "menus/MenuGroupList.h"
#include "menus/MenuVScrollBar.h"
#include "render/tbRenderPass.h"
#include "tbLogCapture.h"
#include "ui/tbMenuImplementor.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "world/tbEnv.h"
#include "tbTestFrame.h"

namespace MenuGroupListTests {

namespace {

// Rows two units apart from y 6 down; the window shows 6, 4, 2 and 0.
std::string Layout(int32 rows) {
    std::string text = "page main\n";
    for (int32 i = 0; i < rows; ++i) {
        text += "item name=row" + std::to_string(i) + " id=" + std::to_string(i + 1);
        if (i > 0) text += " up=" + std::to_string(i);
        if (i + 1 < rows) text += " down=" + std::to_string(i + 2);
        text += " text=r" + std::to_string(i) + " x=0 y=" + std::to_string(60 - 20 * i) + "\n";
    }
    return text;
}

class MenuGroupListTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }

    void Build(int32 rows, f32 spacing = 2.0f) {
        ASSERT_TRUE(m_scope.WriteLayout("menus/list.mnb", Layout(rows))) << m_scope.Error();
        m_menu.SetLayout("menus/list.mnb", nullptr);
        m_menu.LoadPage("main");
        m_list = std::make_unique<MenuGroupList>(&m_menu, spacing);
        m_list->m_top = 9.0f;
        m_list->m_bottom = -3.0f;
        for (tbListNode* n = m_menu.GetItems().GetHead(); n; n = n->GetNext())
            n->Get<tbMenuItem>()->SetGroup(m_list.get());
        m_bar = new MenuVScrollBar(&m_env, &passMenu, 4.0f);
        m_env.AddActor(m_bar);
        m_list->m_scrollBar = m_bar;
        Frame();
    }
    void Frame() {
        m_scope.Frame();
        m_menu.Update(kFrame);
        m_list->Update(kFrame);
    }
    void Tap(int32 key) {
        for (bool down : {true, false}) {
            m_scope.Key(key, down);
            Frame();
        }
    }
    void Settle() {
        for (int32 i = 0; i < 120 && (m_list->IsScrolling() || m_list->m_inputLock > 0.0f); ++i) Frame();
    }
    /// "0123" style: the rows shown.
    std::string Shown() {
        std::string out;
        int32 i = 0;
        for (tbListNode* n = m_menu.GetItems().GetHead(); n; n = n->GetNext(), ++i) {
            if (n->Get<tbMenuItem>()->IsVisible()) out += std::to_string(i);
        }
        return out;
    }
    f32 RowY(int32 row) { return m_menu.FindItemById(uint32(row + 1))->GetVisualPosition().y; }

    MenuTestScope m_scope;
    struct Menu : tbMenuImplementor {
    } m_implementor;
    tbMenuManager m_menu{&m_implementor};
    tbEnv m_env;
    std::unique_ptr<MenuGroupList> m_list;
    MenuVScrollBar* m_bar = nullptr;
};

}  // namespace

TEST_F(MenuGroupListTest, ShowsAWindowOfRowsAndScrollsItRowByRow) {
    Build(8);
    EXPECT_EQ(m_list->m_firstItem, m_menu.FindItemById(1));
    EXPECT_EQ(Shown(), "0123");
    EXPECT_EQ(m_list->m_lastItem, m_menu.FindItemById(4));
    EXPECT_TRUE(m_bar->IsVisible());
    EXPECT_FLOAT_EQ(m_bar->GetFraction(), 0.0f);

    // Down to the fifth row: it lies on the bottom edge, so the group moves up one row.
    for (int32 i = 0; i < 4; ++i) Tap(SDL_SCANCODE_DOWN);
    Settle();
    EXPECT_EQ(m_menu.GetSelectedId(), 5u);
    EXPECT_NEAR(RowY(4), 0.0f, 1e-4f);
    EXPECT_NEAR(RowY(0), 8.0f, 1e-4f);
    EXPECT_EQ(m_list->m_firstItem, m_menu.FindItemById(2));
    EXPECT_EQ(Shown(), "01234") << "the row before the first shows again, under the top band";
    EXPECT_FLOAT_EQ(m_bar->GetFraction(), 0.25f);
    EXPECT_NEAR(m_bar->GetSlider()->GetOffset().y, 1.5f - 0.25f * 4 * 1.6f, 1e-4f);

    // To the last row, then straight back to the first: the group runs back row by row,
    // faster the further it has to go, with the input locked meanwhile.
    for (int32 i = 0; i < 3; ++i) {
        Tap(SDL_SCANCODE_DOWN);
        Settle();
    }
    EXPECT_EQ(m_menu.GetSelectedId(), 8u);
    EXPECT_EQ(m_list->m_firstItem, m_menu.FindItemById(5));
    EXPECT_FLOAT_EQ(m_bar->GetFraction(), 1.0f);
    m_menu.SetSelection(1, false, false);
    Frame();
    EXPECT_TRUE(m_list->IsScrolling());
    EXPECT_TRUE(m_list->m_scrollingUp);
    EXPECT_FALSE(m_menu.IsEnabled()) << "input locked while the far scroll starts";
    EXPECT_LT(m_list->m_tween.m_duration, 0.05f / 2.0f);
    int32 frames = 0;
    for (; frames < 240 && (m_list->IsScrolling() || RowY(0) > 6.0f + 1e-3f); ++frames) Frame();
    Settle();
    EXPECT_LT(frames, 60);
    EXPECT_NEAR(RowY(0), 6.0f, 1e-3f);
    EXPECT_EQ(m_list->m_firstItem, m_menu.FindItemById(1));
    EXPECT_EQ(Shown(), "0123");
    EXPECT_TRUE(m_menu.IsEnabled()) << "the lock ran out";
}

TEST_F(MenuGroupListTest, ShortListsHideTheBarAndFlatRowsDoNotScroll) {
    Build(3);
    EXPECT_EQ(Shown(), "012");
    EXPECT_FALSE(m_bar->IsVisible());
    m_bar->SetVisible(true);
    Frame();
    EXPECT_FALSE(m_bar->IsVisible()) << "the list keeps it hidden";

    // Rows of no height: the selection sits on an edge but nothing divides by the spacing.
    tbLogCapture log;
    m_list->m_spacing = 0.0f;
    m_list->m_bottom = 7.0f;
    for (int32 i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(m_list->IsScrolling());
    EXPECT_TRUE(log.Contains("does not scroll"));
}

TEST_F(MenuGroupListTest, PositionModeShowsTheRowsInsideTheWindow) {
    Build(8);
    m_list->m_clipTop = 1.0f;
    m_list->m_top = 5.0f;
    m_list->m_bottom = -7.0f;
    Frame();
    // Inside [bottom + 1, top - 1] = [-6, 4]: rows at 4, 2, 0, -2, -4 and -6.
    EXPECT_EQ(Shown(), "123456");
}

}  // namespace MenuGroupListTests
