#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "scene/tbTransformComponent.h"
#include "tbInputTestScope.h"
#include "tbMenuLayoutWriter.h"
#include "tbTempFolder.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuFormat.h"
#include "ui/tbMenuImplementor.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuListener.h"
#include "ui/tbMenuManager.h"

namespace tbMenuManagerTests {

namespace {

// A title without neighbours, then a column of six rows (5 to 10) with a side item 20 to
// the right of row 6, and a page without any linked item.
const char* kLayout = R"(
page main
item name=title id=1 x=0 y=100
item name=row5 id=5 down=6 x=10 y=50
item name=row6 id=6 up=5 down=7 right=20 x=10 y=40
item name=row7 id=7 up=6 down=8 x=10 y=30
item name=row8 id=8 up=7 down=9 x=10 y=20
item name=row9 id=9 up=8 down=10 x=10 y=10
item name=row10 id=10 up=9 x=10 y=0
item name=side id=20 left=6 x=80 y=40
item name=skipped id=30 up=5 skip=1
item name=console id=31 up=5 platform=2
item name=variant id=32 up=5 variant=3
page empty
item name=label id=0 x=0 y=0
)";

struct Recorder : tbMenuImplementor, tbMenuListener {
    std::vector<std::string> log;
    bool allowChange = true;
    bool acceptInput = true;
    void Note(const std::string& s) { log.push_back(s); }

    void OnPageBuilt(int32 n) override { Note("built " + std::to_string(n)); }
    bool AcceptsSelectionInput() override { return acceptInput; }
    bool CanChangeSelection(uint32, uint32) override { return allowChange; }
    void OnSelectAction(uint32 id) override { Note("select " + std::to_string(id)); }
    void OnUnboundDirection(int32 input) override { Note("unbound " + std::to_string(input)); }
    void OnSecondaryAction(uint32 id) override { Note("secondary " + std::to_string(id)); }
    void OnSelectionChanged(uint32 id) override { Note("changed " + std::to_string(id)); }
    void OnCancelAction(uint32 id) override { Note("cancel " + std::to_string(id)); }
    void OnPageAction(int32 d) override { Note("page " + std::to_string(d)); }

    void SetVisible(bool) override {}
    static std::string Id(tbMenuItem* item) { return item ? std::to_string(item->GetId()) : "null"; }
    void OnSelectionChanged(tbMenuItem* item, bool immediate) override {
        Note("cursor " + Id(item) + (immediate ? " now" : ""));
    }
    void OnItemSelected(tbMenuItem* item) override { Note("cursor select " + Id(item)); }
    void OnItemSecondary(tbMenuItem* item) override { Note("cursor secondary " + Id(item)); }
};

class tbMenuManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_input.Ok());
        tbMenuLayoutWriter writer;
        std::string error;
        ASSERT_TRUE(tbMenuLayoutWriter::ParseText(kLayout, &writer, &error)) << error;
        m_folder.WriteFile("menu.mnb", writer.Build());
        m_menu.SetLayout("menu.mnb", nullptr);
        ASSERT_NE(m_menu.GetLayout(), nullptr);
        m_menu.SetListener(&m_rec);
    }

    /// One frame of the main loop: input, then the menu.
    void Frame() {
        m_input.Frame();
        m_menu.Update(tbInputTestScope::kStep);
    }
    void Key(SDL_Scancode key, bool down) { m_input.Key(key, down); }
    void Tap(SDL_Scancode key) {
        Key(key, true);
        Frame();
        Key(key, false);
        Frame();
    }

    tbInputTestScope m_input;
    tbTempFolder m_folder;
    Recorder m_rec;
    tbMenuManager m_menu{&m_rec};
};

}  // namespace

TEST_F(tbMenuManagerTest, FirstLinkedItemStartsSelectedAndFilteredRecordsAreNotBuilt) {
    m_menu.LoadPage("main");
    EXPECT_EQ(m_menu.GetSelectedId(), 5u);
    EXPECT_EQ(m_rec.log, (std::vector<std::string>{"built 0", "changed 5", "cursor 5 now"}));
    EXPECT_NE(m_menu.FindItemById(1), nullptr);
    EXPECT_EQ(m_menu.FindActionById(1), nullptr);  // no neighbours: never selectable
    for (uint32 id : {30u, 31u, 32u}) EXPECT_EQ(m_menu.FindItemById(id), nullptr) << id;
    EXPECT_EQ(m_menu.FindItemByName("row7")->GetId(), 7u);
    // Layout units are tenths of world units; the anchor takes the selected placement.
    EXPECT_FLOAT_EQ(m_menu.GetRoot()->GetPosition().y, 5.0f);

    tbMenuManager other(nullptr);
    other.SetVariant(3);
    other.SetLayout("menu.mnb", nullptr);
    EXPECT_EQ(other.GetLayout(), m_menu.GetLayout());  // one load, shared
    EXPECT_EQ(m_menu.GetLayout()->GetReferenceCount(), 2);
    other.LoadPage(nullptr);
    EXPECT_NE(other.FindItemById(32), nullptr);
    EXPECT_NE(other.FindItemById(0), nullptr);
}

TEST_F(tbMenuManagerTest, HeldDirectionRepeatsAfterThePressDelayThenFaster) {
    m_menu.LoadPage("main");
    Frame();
    std::vector<int32> moves;
    uint32 last = m_menu.GetSelectedId();
    Key(SDL_SCANCODE_DOWN, true);
    for (int32 frame = 0; frame < 40; ++frame) {
        Frame();
        if (m_menu.GetSelectedId() != last) moves.push_back(frame);
        last = m_menu.GetSelectedId();
    }
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(moves[0], 0);  // at once
    const f32 s = tbInputTestScope::kStep;
    const f32 first = (moves[1] - moves[0]) * s;
    const f32 then = (moves[2] - moves[1]) * s;
    EXPECT_GE(first, 0.3f);
    EXPECT_LE(first, 0.3f + 3 * s);
    EXPECT_GE(then, 0.125f);
    EXPECT_LE(then, 0.125f + 3 * s);
    EXPECT_FLOAT_EQ(m_menu.GetSelection()->GetRepeatDelay(), tbMenuAction::kHeldDelay);

    // Released and pressed again: moves at once.
    Key(SDL_SCANCODE_DOWN, false);
    Frame();
    const uint32 before = m_menu.GetSelectedId();
    Key(SDL_SCANCODE_UP, true);
    Frame();
    EXPECT_EQ(m_menu.GetSelectedId(), before - 1);
    EXPECT_FLOAT_EQ(m_menu.GetSelection()->GetRepeatDelay(), tbMenuAction::kPressDelay);
}

TEST_F(tbMenuManagerTest, UnboundDirectionIsReportedOnlyOnAFreshPress) {
    m_menu.LoadPage("main");
    m_rec.log.clear();
    Key(SDL_SCANCODE_UP, true);
    for (int32 i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(m_rec.log, (std::vector<std::string>{"unbound 1"}));
    EXPECT_EQ(m_menu.GetSelectedId(), 5u);
}

TEST_F(tbMenuManagerTest, OppositeAndDiagonalPressesInOneFrame) {
    m_menu.LoadPage("main");
    m_menu.SetSelection(6, true, false);
    // Up and down together: the earlier row wins.
    Key(SDL_SCANCODE_UP, true);
    Key(SDL_SCANCODE_DOWN, true);
    Frame();
    EXPECT_EQ(m_menu.GetSelectedId(), 5u);
    Key(SDL_SCANCODE_UP, false);
    Key(SDL_SCANCODE_DOWN, false);
    Frame();

    // Diagonal with vertical first: only the vertical move.
    m_menu.SetSelection(6, true, false);
    m_menu.SetVerticalFirst(true);
    Key(SDL_SCANCODE_UP, true);
    Key(SDL_SCANCODE_RIGHT, true);
    Frame();
    EXPECT_EQ(m_menu.GetSelectedId(), 5u);
    Key(SDL_SCANCODE_UP, false);
    Key(SDL_SCANCODE_RIGHT, false);
    Frame();
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(m_menu.GetSelectedId(), 20u);
}

TEST_F(tbMenuManagerTest, RefusedChangeLeavesEverythingAsItWas) {
    m_menu.LoadPage("main");
    const tbVector3 anchor = m_menu.GetRoot()->GetPosition();
    m_rec.allowChange = false;
    m_rec.log.clear();
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(m_menu.GetSelectedId(), 5u);
    EXPECT_TRUE(m_rec.log.empty());
    EXPECT_EQ(m_menu.GetRoot()->GetPosition(), anchor);
    EXPECT_FLOAT_EQ(m_menu.GetSelection()->GetRepeatDelay(), tbMenuAction::kPressDelay);
}

TEST_F(tbMenuManagerTest, SelectSecondaryAndCancelReachTheImplementorAndCursor) {
    m_menu.LoadPage("main");
    m_rec.log.clear();
    Tap(SDL_SCANCODE_K);  // buttonA and selectMenu: one select
    Tap(SDL_SCANCODE_J);  // buttonB and cancelMenu: one secondary
    EXPECT_EQ(m_rec.log,
              (std::vector<std::string>{"select 5", "cursor select 5", "secondary 5", "cursor secondary 5"}));

    // Start selects, unless start cancels; then "selectMenu" polls its pad-only twin.
    m_rec.log.clear();
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(m_rec.log, (std::vector<std::string>{"select 5", "cursor select 5"}));
    m_rec.log.clear();
    m_menu.SetStartCancels(true);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(m_rec.log, (std::vector<std::string>{"cancel 5"}));
}

TEST_F(tbMenuManagerTest, WithoutASelectionHeldSelectRepeatsAndHeldSecondaryDoesNot) {
    m_menu.LoadPage("empty");
    EXPECT_EQ(m_menu.GetSelection(), nullptr);
    m_rec.log.clear();
    Key(SDL_SCANCODE_K, true);
    for (int32 i = 0; i < 3; ++i) Frame();
    Key(SDL_SCANCODE_K, false);
    Frame();
    EXPECT_EQ(m_rec.log, (std::vector<std::string>{"select 0", "cursor select 0", "select 0", "cursor select 0",
                                                   "select 0", "cursor select 0"}));
    m_rec.log.clear();
    Key(SDL_SCANCODE_J, true);
    for (int32 i = 0; i < 3; ++i) Frame();
    Key(SDL_SCANCODE_J, false);
    Frame();
    EXPECT_EQ(m_rec.log, (std::vector<std::string>{"secondary 0", "cursor secondary 0"}));

    // Unhandled directions go to the implementor only when asked for.
    m_rec.log.clear();
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_TRUE(m_rec.log.empty());
    m_menu.SetForwardUnhandled(true);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(m_rec.log, (std::vector<std::string>{"unbound 2"}));
}

TEST_F(tbMenuManagerTest, DisabledMenuAndPendingStateChangeIgnoreInput) {
    m_menu.LoadPage("main");
    m_menu.SetEnabled(false);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(m_menu.GetSelectedId(), 5u);
    m_menu.SetEnabled(true);
    m_rec.acceptInput = false;  // routed as if nothing were selected
    m_rec.log.clear();
    Tap(SDL_SCANCODE_K);
    EXPECT_EQ(m_rec.log, (std::vector<std::string>{"select 0", "cursor select null"}));
}

TEST_F(tbMenuManagerTest, InsertAppendAndRemoveRelinkTheChain) {
    m_menu.LoadPage("main");
    // 5 <-> 6 <-> 7: insert 20 between 5 and 6 along down/up.
    m_menu.InsertAction(20, 5, 6, kMenuInput_Down, kMenuInput_Up);
    EXPECT_EQ(m_menu.FindActionById(5)->GetTarget(kMenuInput_Down), 20u);
    EXPECT_EQ(m_menu.FindActionById(20)->GetTarget(kMenuInput_Down), 6u);
    EXPECT_EQ(m_menu.FindActionById(6)->GetTarget(kMenuInput_Up), 20u);
    EXPECT_EQ(m_menu.FindActionById(20)->GetTarget(kMenuInput_Up), 5u);

    // Removing 20 closes the gap again.
    m_menu.SetSelection(20, true, false);
    m_menu.RemoveAction(20, true);
    EXPECT_EQ(m_menu.FindItemById(20), nullptr);
    EXPECT_EQ(m_menu.GetSelection(), nullptr);
    EXPECT_EQ(m_menu.FindActionById(5)->GetTarget(kMenuInput_Down), 6u);
    EXPECT_EQ(m_menu.FindActionById(6)->GetTarget(kMenuInput_Up), 5u);

    // Append goes between an action and its current target.
    m_menu.LoadPage("main");
    m_menu.RemoveAction(20, false);
    m_menu.AppendAction(20, 5, kMenuInput_Down, kMenuInput_Up);
    EXPECT_EQ(m_menu.FindActionById(5)->GetTarget(kMenuInput_Down), 20u);
    EXPECT_EQ(m_menu.FindActionById(20)->GetTarget(kMenuInput_Down), 6u);
    EXPECT_EQ(m_menu.FindActionById(20)->GetTarget(kMenuInput_Up), 5u);
    m_menu.AppendAction(7, 0, kMenuInput_Down, kMenuInput_Up);  // no action with id 0: nothing
}

TEST_F(tbMenuManagerTest, RemovingPagesDropsTheirItemsAndTheSelection) {
    m_menu.LoadPage("main");
    m_menu.LoadPage("empty");
    m_menu.RemovePage("empty");
    EXPECT_EQ(m_menu.FindItemByName("label"), nullptr);
    EXPECT_EQ(m_menu.GetSelectedId(), 5u);
    m_rec.log.clear();
    m_menu.RemovePage(nullptr);
    EXPECT_EQ(m_menu.GetItems().GetSize(), 0);
    EXPECT_EQ(m_menu.GetSelection(), nullptr);
    EXPECT_EQ(m_rec.log, (std::vector<std::string>{"cursor null now"}));
}

TEST_F(tbMenuManagerTest, ABrokenLayoutFileIsRefused) {
    std::vector<uint8> bytes = tbMenuLayoutWriter().Build();
    bytes[4] = 3;  // three pages claimed, none there
    m_folder.WriteFile("broken.mnb", bytes);
    EXPECT_EQ(tbMenuFormat::Acquire("broken.mnb"), nullptr);
    EXPECT_EQ(tbMenuFormat::Acquire("missing.mnb"), nullptr);
    std::vector<uint8> truncated(8, 0);
    m_folder.WriteFile("short.mnb", truncated);
    EXPECT_EQ(tbMenuFormat::Acquire("short.mnb"), nullptr);
}

TEST(tbMenuActionDeathTest, DirectionsPastTheLastSlotAssert) {
    tbMenuAction action(nullptr, 1);
    EXPECT_EXIT(action.SetTarget(kMenuInputDirCount, 3), ::testing::ExitedWithCode(255), "dir < kMenuInputDirCount");
}

}  // namespace tbMenuManagerTests
